/*
 * Small text tools for T-SQL: quoting names, trimming padding and finding the table a select
 * reads. The search is a single left-to-right scan, not a parser: SkipQuoted jumps over literals
 * and comments, a depth counter hides subqueries, and KeywordAt accepts a word only at name
 * boundaries.
 */
#include "acctserver/sqltext.h"

#include <cctype>

#include "platform/base/strutils.h"

namespace acctserver {

std::string QuotedName(std::string_view name) {
    std::string quoted;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = name.find('.', start);
        std::string_view part =
            name.substr(start, dot == std::string_view::npos ? dot : dot - start);
        // Brackets already present are taken off first, so "[a]" comes out as "[a]" and not as
        // "[[a]]]".
        if (part.size() >= 2 && part.front() == '[' && part.back() == ']')
            part = part.substr(1, part.size() - 2);
        // Zero means the first part. An empty part adds its dot but no brackets, so "db..t"
        // becomes "[db]..[t]".
        if (start > 0) quoted += '.';
        if (!part.empty()) {
            quoted += '[';
            for (char c : part) {
                if (c == ']') quoted += ']';
                quoted += c;
            }
            quoted += ']';
        }
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return quoted;
}

std::string TrimTrailingSpaces(std::string_view text) {
    std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

namespace {

bool IsNameChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up belong to non-ASCII names and count as name characters. The unsigned copy
    // matters: isalnum is undefined for negative values.
    return std::isalnum(u) || c == '_' || c == '#' || c == '@' || c == '$' || u >= 0x80;
}

bool KeywordAt(std::string_view sql, std::size_t pos, std::string_view word) {
    if (!base::StartsText(word, sql.substr(pos))) return false;
    // Both neighbours are checked, so neither "datefrom" nor "from_x" counts as "from".
    bool before = pos == 0 || !IsNameChar(sql[pos - 1]);
    bool after = pos + word.size() == sql.size() || !IsNameChar(sql[pos + word.size()]);
    return before && after;
}

// Skips a quoted text, bracketed name or comment starting at pos; returns the position after
// it, or pos when none starts there.
std::size_t SkipQuoted(std::string_view sql, std::size_t pos) {
    char c = sql[pos];
    if (c == '\'' || c == '"' || c == '[') {
        char close = c == '[' ? ']' : c;
        std::size_t i = pos + 1;
        while (i < sql.size()) {
            if (sql[i] == close) {
                // A doubled closing mark stands for the mark itself: in 'it''s' the scan passes
                // the middle pair and ends at the last quote.
                if (i + 1 < sql.size() && sql[i + 1] == close) {
                    i += 2;
                    continue;
                }
                return i + 1;
            }
            ++i;
        }
        // An unclosed text runs to the end, so the caller's loop still finishes.
        return sql.size();
    }
    if (sql.substr(pos, 2) == "--") {
        std::size_t end = sql.find('\n', pos);
        return end == std::string_view::npos ? sql.size() : end + 1;
    }
    if (sql.substr(pos, 2) == "/*") {
        std::size_t end = sql.find("*/", pos + 2);
        return end == std::string_view::npos ? sql.size() : end + 2;
    }
    return pos;
}

}  // namespace

std::string TableOfSelect(std::string_view sql) {
    int depth = 0;
    std::size_t i = 0;
    while (i < sql.size()) {
        std::size_t skipped = SkipQuoted(sql, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        char c = sql[i];
        if (c == '(') ++depth;
        if (c == ')') --depth;
        // In "select (select max(x) from b) from a" the first from is met at depth 1 and ignored,
        // so the answer is "a".
        if (depth == 0 && KeywordAt(sql, i, "from")) {
            std::size_t start = i + 4;
            while (start < sql.size() && std::isspace(static_cast<unsigned char>(sql[start])))
                ++start;
            std::size_t end = start;
            // Brackets are skipped whole, so blanks inside them stay: "dbo.[My Table] t" gives
            // "dbo.[My Table]". A subquery after from gives "", because "(" ends the name at once.
            while (end < sql.size()) {
                if (sql[end] == '[') {
                    end = SkipQuoted(sql, end);
                } else if (IsNameChar(sql[end]) || sql[end] == '.') {
                    ++end;
                } else {
                    break;
                }
            }
            return std::string(sql.substr(start, end - start));
        }
        ++i;
    }
    return {};
}

}  // namespace acctserver
