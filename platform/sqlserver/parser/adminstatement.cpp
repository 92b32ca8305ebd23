/*
 * Recognises and parses the statements that manage databases, files, backups, permissions and DBCC
 * checks. StartsAdminStatement looks at the first one or two words without taking any;
 * ParseAdminStatement then runs an AdminParser from that place and hands the position after the
 * statement back through `pos`. The parser walks the shared token list with the cursor it
 * inherits, choosing a branch by the leading word, and the branches share helpers for values, file
 * lists, backup media, permissions and WITH lists. What they read lands in one AdminStmt, whose
 * `names` and `options` mean different things for different commands.
 */
#include "platform/sqlserver/parser/adminstatement.h"

#include <cstdlib>

#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/parser/reservedwords.h"
#include "platform/sqlserver/parser/tokencursor.h"

namespace sqlserver {

bool AdminStmt::HasOption(std::string_view name) const {
    return Option(name) != nullptr;
}

// Compares exactly, so `name` must be given in lower case, as the parser stores option names. When
// an option was written twice the first one wins. The pointer leads into `options` and lasts only
// while that list is unchanged; an option written without a value gives a pointer to an empty
// text, not null.
const std::string* AdminStmt::Option(std::string_view name) const {
    for (const auto& [n, v] : options)
        if (n == name) return &v;
    return nullptr;
}

namespace {

class AdminParser : private TokenCursor {
public:
    AdminParser(std::string_view text, const std::vector<Token>& tokens, std::size_t pos)
        : TokenCursor(text, tokens, pos, LiteralNear::Value) {}

    using TokenCursor::Position;

    StmtPtr Parse() {
        // Taken before any word is accepted, so the statement carries the line of its first word
        // even when it runs over several lines.
        int line = Cur().line;
        if (AcceptWord("disk")) {
            ExpectWord("init");
            auto s = std::make_unique<AdminStmt>(AdminCommand::DiskInit, line);
            do {
                std::string name = Lower(ExpectName());
                ExpectOp("=");
                s->options.emplace_back(name, ExpectValue());
            } while (AcceptOp(","));
            return s;
        }
        if (AcceptWord("create")) {
            ExpectWord("database");
            auto s = std::make_unique<AdminStmt>(AdminCommand::CreateDatabase, line);
            s->names.push_back(ExpectName());
            if (AcceptWord("on")) {
                // PRIMARY is optional and leaves no trace in the statement, so the answer is
                // ignored.
                AcceptWord("primary");
                ParseFileList(*s, false);
            }
            if (AcceptWord("log")) {
                ExpectWord("on");
                ParseFileList(*s, true);
            }
            // FOR LOAD: every new database can take a load at once.
            if (AcceptWord("for")) ExpectWord("load");
            return s;
        }
        if (AcceptWord("alter")) {
            ExpectWord("database");
            auto s = std::make_unique<AdminStmt>(AdminCommand::AlterDatabase, line);
            s->names.push_back(ExpectName());
            if (AcceptWord("on")) {
                ParseFileList(*s, false);
            } else if (AcceptWord("add")) {
                bool log = AcceptWord("log");
                ExpectWord("file");
                ParseFileList(*s, log);
            } else if (AcceptWord("modify")) {
                ExpectWord("file");
                ParseFileList(*s, false);
                // MODIFY FILE and ADD FILE fill `files` alike; this option is the only thing that
                // tells the two apart later.
                s->options.emplace_back("modify", "");
            } else {
                Fail();
            }
            return s;
        }
        if (AcceptWord("drop")) {
            ExpectWord("database");
            auto s = std::make_unique<AdminStmt>(AdminCommand::DropDatabase, line);
            do {
                s->names.push_back(ExpectName());
            } while (AcceptOp(","));
            return s;
        }
        if (IsWord("backup") || IsWord("dump")) {
            // Must be read before the cursor moves: it decides below which word may follow.
            bool dump = IsWord("dump");
            ++pos_;
            if (AcceptWord("database")) {
                auto s = std::make_unique<AdminStmt>(AdminCommand::BackupDatabase, line);
                s->names.push_back(ExpectName());
                ExpectWord("to");
                ParseMedia(*s);
                ParseWith(*s);
                return s;
            }
            // DUMP goes on with TRAN or TRANSACTION, BACKUP with LOG. Both become DumpTransaction,
            // so later stages see one command for the two spellings.
            if (dump ? !(AcceptWord("tran") || AcceptWord("transaction")) : !AcceptWord("log"))
                Fail();
            auto s = std::make_unique<AdminStmt>(AdminCommand::DumpTransaction, line);
            s->names.push_back(ExpectName());
            // Unlike a database backup, a log dump may name no media: DUMP TRAN sales WITH NO_LOG
            // leaves `media` as it was made and adds the option "no_log".
            if (AcceptWord("to")) ParseMedia(*s);
            ParseWith(*s);
            return s;
        }
        if (IsWord("restore") || IsWord("load")) {
            bool load = IsWord("load");
            ++pos_;
            AdminCommand command = AdminCommand::RestoreDatabase;
            // Only RESTORE has the HEADERONLY and FILELISTONLY forms; after LOAD these words reach
            // ExpectWord("database").
            if (!load && AcceptWord("headeronly"))
                command = AdminCommand::RestoreHeaderOnly;
            else if (!load && AcceptWord("filelistonly"))
                command = AdminCommand::RestoreFileListOnly;
            else
                ExpectWord("database");
            auto s = std::make_unique<AdminStmt>(command, line);
            // The two listing forms describe a backup rather than a database, so their `names`
            // stays empty.
            if (command == AdminCommand::RestoreDatabase) s->names.push_back(ExpectName());
            ExpectWord("from");
            ParseMedia(*s);
            ParseWith(*s);
            return s;
        }
        // The word is left in place, since ParsePermission reads it again to choose the command.
        if (IsWord("grant") || IsWord("deny") || IsWord("revoke")) return ParsePermission(line);
        ExpectWord("dbcc");
        if (AcceptWord("sqlperf")) {
            auto s = std::make_unique<AdminStmt>(AdminCommand::DbccSqlPerf, line);
            ExpectOp("(");
            ExpectWord("logspace");
            ExpectOp(")");
            return s;
        }
        if (AcceptWord("checkdb")) {
            auto s = std::make_unique<AdminStmt>(AdminCommand::DbccCheckDb, line);
            // The parentheses may be left out, which leaves `names` empty. Words after the first
            // value go into `options` with empty values, beside those ParseWith adds.
            if (AcceptOp("(")) {
                s->names.push_back(ExpectValue());
                while (AcceptOp(",")) s->options.emplace_back(Lower(ExpectName()), "");
                ExpectOp(")");
            }
            ParseWith(*s);
            return s;
        }
        throw SqlException(2526, 16,
                           "Incorrect DBCC statement. Check the documentation for the correct DBCC "
                           "syntax and options.",
                           ErrorScope::Batch, line);
    }

private:
    // A name, a text or a number, with a size unit or a per cent sign kept with it.
    std::string ExpectValue() {
        const Token& t = Cur();
        if (t.kind == TokenKind::String || t.kind == TokenKind::Identifier) {
            // A bare reserved word is no value, but the same word in brackets is.
            if (t.kind == TokenKind::Identifier && !t.quoted && IsReservedWord(t.text)) Fail();
            ++pos_;
            return t.text;
        }
        if (t.kind != TokenKind::Integer && t.kind != TokenKind::Decimal &&
            t.kind != TokenKind::Float)
            Fail();
        ++pos_;
        std::string v = t.text;
        if (AcceptOp("%")) return v + "%";
        // The unit is added in lower case however it was written, so a number 10 followed by MB
        // gives "10mb". Texts and names return above with their own case.
        for (const char* unit : {"kb", "mb", "gb", "tb"})
            if (AcceptWord(unit)) return v + unit;
        return v;
    }

    // Turns a size into megabytes. strtod stops at the unit, and a number with "mb" or no unit
    // counts as megabytes already: "512kb" gives 0.5, "2gb" 2048, "1tb" 1048576. The units are
    // compared in lower case, so callers lower the value first. A text that starts with no number
    // gives 0.
    static double Megabytes(const std::string& v) {
        double n = std::strtod(v.c_str(), nullptr);
        if (v.size() > 2 && v.substr(v.size() - 2) == "kb") return n / 1024;
        if (v.size() > 2 && v.substr(v.size() - 2) == "gb") return n * 1024;
        if (v.size() > 2 && v.substr(v.size() - 2) == "tb") return n * 1024 * 1024;
        return n;
    }

    // Reads one or more files, each either a list of settings in parentheses or a device name with
    // an optional size, as in data1 = 10, data2. The inner loop takes the commas between settings,
    // the outer one those between files. `log` marks every file of the list; a setting written
    // twice keeps its last value.
    void ParseFileList(AdminStmt& s, bool log) {
        do {
            DatabaseFileSpec f;
            f.log = log;
            if (AcceptOp("(")) {
                do {
                    std::string key = Lower(ExpectName());
                    ExpectOp("=");
                    std::string value = ExpectValue();
                    if (key == "name")
                        f.name = value;
                    else if (key == "filename")
                        f.fileName = value;
                    else if (key == "size")
                        f.sizeMB = Megabytes(Lower(value));
                    else if (key == "maxsize")
                        f.maxSize = value;
                    else if (key == "filegrowth")
                        f.growth = value;
                    else if (key != "newname")
                        Fail();
                } while (AcceptOp(","));
                ExpectOp(")");
            } else {
                // The comma operator steps over the word and yields the lower-case name, so
                // DEFAULT is stored the same way in any case.
                f.device = IsWord("default") ? (++pos_, "default") : ExpectName();
                if (AcceptOp("=")) f.sizeMB = Megabytes(Lower(ExpectValue()));
            }
            s.files.push_back(std::move(f));
        } while (AcceptOp(","));
    }

    // Reads DISK, TAPE or PIPE with a quoted path, or else the name of a backup device.
    // `mediaIsDevice` tells the two apart, since both are stored in `media`; tape and pipe also
    // leave an option such as "media tape".
    void ParseMedia(AdminStmt& s) {
        if (IsWord("disk") || IsWord("tape") || IsWord("pipe")) {
            std::string kind = Lower(Cur().text);
            ++pos_;
            ExpectOp("=");
            if (Cur().kind != TokenKind::String) Fail();
            s.media = Cur().text;
            ++pos_;
            if (kind != "disk") s.options.emplace_back("media " + kind, "");
        } else {
            s.media = ExpectName();
            s.mediaIsDevice = true;
        }
        if (IsOp(",")) Fail();  // one media family per backup on this server
    }

    // Reads GRANT, DENY or REVOKE into the general lists: rights go to `options`, the object is
    // the first of `names`, and those who get or lose the right follow it. GRANT SELECT (a, b) ON
    // dbo.t TO u1, public gives the option "select", the columns a and b, and the names t, u1,
    // public.
    StmtPtr ParsePermission(int line) {
        const AdminCommand command = IsWord("grant")  ? AdminCommand::Grant
                                     : IsWord("deny") ? AdminCommand::Deny
                                                      : AdminCommand::Revoke;
        ++pos_;
        auto s = std::make_unique<AdminStmt>(command, line);
        if (AcceptWord("all")) {
            AcceptWord("privileges");
            s->options.emplace_back("all", "");
        } else {
            do {
                const std::string right = Lower(Cur().text);
                if (Cur().kind != TokenKind::Identifier ||
                    (right != "select" && right != "insert" && right != "update" &&
                     right != "delete" && right != "execute" && right != "exec"))
                    Fail();
                ++pos_;
                // EXEC is stored as "execute", so a lookup needs only one spelling.
                s->options.emplace_back(right == "exec" ? "execute" : right, "");
                // The right to read or update some columns only: SELECT (name, ...).
                if ((right == "select" || right == "update") && AcceptOp("(")) {
                    do {
                        s->columns.push_back(ExpectName());
                    } while (AcceptOp(","));
                    ExpectOp(")");
                }
            } while (AcceptOp(","));
            // The columns are one list for the whole statement and don't record their right, so
            // they may stand only with a single right: GRANT SELECT (a), UPDATE ON t fails here.
            if (!s->columns.empty() && s->options.size() != 1) Fail();
        }
        ExpectWord("on");
        // The owner part (dbo.) names nothing on this server.
        std::string object = ExpectName();
        while (AcceptOp(".")) object = ExpectName();
        s->names.push_back(object);
        // REVOKE takes FROM or TO; for the other two FROM is not tried, so only TO passes.
        if (command != AdminCommand::Revoke || !AcceptWord("from")) ExpectWord("to");
        do {
            s->names.push_back(IsWord("public") ? (++pos_, "public") : ExpectName());
        } while (AcceptOp(","));
        return s;
    }

    // Reads the optional WITH list; without WITH it changes nothing. WITH INIT, STATS = 10 adds
    // "init" with an empty value and "stats" with "10", while each MOVE 'a' TO 'b' goes to `moves`
    // as a pair.
    void ParseWith(AdminStmt& s) {
        if (!AcceptWord("with")) return;
        do {
            if (AcceptWord("move")) {
                if (Cur().kind != TokenKind::String) Fail();
                std::string from = Cur().text;
                ++pos_;
                ExpectWord("to");
                if (Cur().kind != TokenKind::String) Fail();
                s.moves.emplace_back(from, Cur().text);
                ++pos_;
                // In a do-while this jumps to the condition, so the comma after a MOVE is still
                // taken.
                continue;
            }
            std::string name = Lower(ExpectName());
            std::string value;
            if (AcceptOp("=")) value = ExpectValue();
            s.options.emplace_back(name, value);
        } while (AcceptOp(","));
    }
};

}  // namespace

bool StartsAdminStatement(const std::vector<Token>& tokens, std::size_t pos) {
    const TokenCursor cursor({}, tokens, pos, TokenCursor::LiteralNear::Value);
    auto word = [&](std::size_t k, const char* w) { return cursor.IsWordAt(k, w); };
    if (word(0, "disk") || word(0, "backup") || word(0, "restore") || word(0, "dump") ||
        word(0, "load") || word(0, "dbcc") || word(0, "grant") || word(0, "deny") ||
        word(0, "revoke"))
        return true;
    // These words also begin statements on other objects, so the second word decides: CREATE
    // DATABASE answers true, CREATE TABLE false.
    return (word(0, "create") || word(0, "alter") || word(0, "drop")) && word(1, "database");
}

// Expects `pos` at a statement StartsAdminStatement accepts; other words end up at the demand for
// DBCC. `pos` moves only after Parse returns, so an exception leaves it at the statement's start.
// Tokens after the statement are left to the caller.
StmtPtr ParseAdminStatement(std::string_view text, const std::vector<Token>& tokens,
                            std::size_t& pos) {
    AdminParser parser(text, tokens, pos);
    StmtPtr statement = parser.Parse();
    pos = parser.Position();
    return statement;
}

}  // namespace sqlserver
