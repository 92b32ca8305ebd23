/*
 * Answers whether a word is reserved by looking up its lower-case form in a fixed set. Within the
 * parser, TokenCursor uses the answer to refuse a bare reserved word as a name and to choose
 * between errors 156 and 170.
 */
#include "platform/sqlserver/parser/reservedwords.h"

#include <string>
#include <unordered_set>

#include "platform/sqlserver/lexer/lexer.h"

namespace sqlserver {

// Judges the text alone. Whether the word was quoted is the caller's to check first, as IsName and
// Fail do: a quoted [order] is a name although "order" is in the set.
bool IsReservedWord(std::string_view word) {
    // Built on the first call and kept for the life of the program. Entries must be lower case,
    // since the lookup lowers only the word asked about; "Select" here would never match.
    static const std::unordered_set<std::string> words = {
        "add",        "all",          "alter",      "and",         "any",       "as",
        "asc",        "begin",        "between",    "break",       "by",        "cascade",
        "case",       "check",        "checkpoint", "close",       "clustered", "commit",
        "compute",    "constraint",   "continue",   "create",      "cross",     "cursor",
        "deallocate", "declare",      "default",    "delete",      "deny",      "desc",
        "disk",       "distinct",     "drop",       "dump",        "else",      "end",
        "errlvl",     "escape",       "except",     "exec",        "execute",   "exists",
        "fetch",      "for",          "foreign",    "from",        "full",      "goto",
        "grant",      "group",        "having",     "holdlock",    "identity",  "if",
        "in",         "index",        "inner",      "insert",      "intersect", "into",
        "is",         "join",         "key",        "kill",        "left",      "like",
        "load",       "nonclustered", "not",        "null",        "of",        "on",
        "open",       "option",       "or",         "order",       "outer",     "primary",
        "print",      "proc",         "procedure",  "raiserror",   "readtext",  "references",
        "restore",    "return",       "revoke",     "right",       "rollback",  "save",
        "select",     "set",          "shutdown",   "some",        "table",     "then",
        "to",         "top",          "tran",       "transaction", "trigger",   "truncate",
        "union",      "unique",       "update",     "use",         "values",    "view",
        "waitfor",    "when",         "where",      "while",       "with",      "writetext",
        "backup",     "dbcc",         "bulk",
    };
    return words.count(Lower(word)) > 0;
}

}  // namespace sqlserver
