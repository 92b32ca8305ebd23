/*
 * Turns values, lines and byte ranges into the form the text backup holds and back, and answers
 * which tables and columns take part in it. Escaping keeps the marks and line ends out of values,
 * so a line is split at its marks first and the parts are unescaped afterwards; the other order
 * would break a value that holds a mark. Table names are compared without regard to case. The
 * table lists are built on first use and then shared by reference.
 */
#include "setkeeper/textbackupformat.h"

#include <cstdio>

#include "platform/base/strutils.h"

namespace setkeeper {

// Works byte by byte, which leaves GBK text whole: its second bytes start at 0x40, above the five
// bytes replaced here. Because the escape byte is escaped too, a value that really holds 0x1B and
// 0 is written 0x1B e 0 and stays apart from the NULL mark.
std::string EscapeBackupValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
            case TableMark:
                // The literal is split because a hex escape takes every hex digit that follows:
                // "\x1Ba" in one piece would be read as the number 0x1BA.
                out +=
                    "\x1B"
                    "a";
                break;
            case FieldMark:
                out +=
                    "\x1B"
                    "b";
                break;
            case '\r':
                out +=
                    "\x1B"
                    "r";
                break;
            case '\n':
                out +=
                    "\x1B"
                    "n";
                break;
            case EscapeByte:
                out +=
                    "\x1B"
                    "e";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A pair it does not know is kept as it stands. The NULL mark therefore comes out unchanged, and a
// caller has to test for it before unescaping.
std::string UnescapeBackupValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // An escape byte at the very end has no letter after it and is kept; the test also holds
        // the read of the next byte inside the value.
        if (value[i] != EscapeByte || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
            case 'a':
                out += TableMark;
                break;
            case 'b':
                out += FieldMark;
                break;
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            case 'e':
                out += EscapeByte;
                break;
            default:
                out += EscapeByte;
                out += value[i];
        }
    }
    return out;
}

std::vector<std::string> SplitBackupLine(std::string_view line) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = line.find(FieldMark, start);
        // With no further mark the count is npos, which takes the rest of the line. A line that
        // ends in a mark so gives a last, empty part.
        parts.emplace_back(line.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

std::string BackupChecksum(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    // Taken as unsigned, since a negative char would spread its sign over the upper bits of the
    // hash and change the result for bytes above 0x7F.
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

const std::vector<std::string>& BackupCodeTables() {
    static const std::vector<std::string> tables = {
        "PubBizh",   "PubHlb",    "PubBmxx",      "PubDQZL",     "PubKszl",    "PubGszl",
        "PubHsdw",   "PubKjqj",   "PubPzly",      "PubZyxx",     "GL_KMXX",    "GL_KMMXFL",
        "GL_Ffkmgx", "GL_Kmzxx",  "GL_Kmznr",     "GL_Fzsmx",    "GL_Fzxlb",   "GL_Fzxzl",
        "GL_Jsgx",   "GL_Pzlx",   "GL_Pzzy",      "GL_Wlkm",     "GL_Xjllxm",  "GL_Xmzl",
        "GL_Xmkm",   "GL_Zdfl",   "GL_Ztcs",      "GL_Czy",      "GL_Gnqx",    "GL_Qxkz",
        "GL_Pzqx",   "GL_Mails",  "GL_MailUsers", "GL_Language", "GL_Dlzgsml", "GL_Dlzgsnr",
        "GL_Tdgsml", "GL_Tdgsnr", "GL_Fzys",      "GL_Kmys",     "GL_Wlyw",    "GL_Yhdzd",
        "GL_yhrjz",  "GL_Yhzh"};
    return tables;
}

const std::vector<std::string>& BackupVoucherTables() {
    static const std::vector<std::string> tables = {"GL_PZML", "GL_PZNR", "GL_PZFLMX"};
    return tables;
}

const std::vector<std::string>& BackupBalanceTables() {
    static const std::vector<std::string> tables = {"GL_KMYE",  "GL_KMYEK", "GL_FZYE",
                                                    "GL_FZYEK", "GL_XMLJE", "GL_XMLJEK"};
    return tables;
}

namespace {

// The order counts: PeriodBalanceColumns puts these columns first, and the restorer tells key from
// amount by position. A table without a merge key gives an empty list.
std::vector<std::string> MergeKey(const std::string& table) {
    std::string upper = base::UpperCase(table);
    if (upper == "GL_KMYE" || upper == "GL_KMYEK") return {"kjnd", "yeblx", "kmdm", "wbdm", "gsdm"};
    if (upper == "GL_FZYE" || upper == "GL_FZYEK")
        return {"kjnd", "kmdm", "yeblx", "fzdm1", "fzdm2", "wbdm", "gsdm"};
    if (upper == "GL_XMLJE" || upper == "GL_XMLJEK") return {"xmdm", "kjnd", "gsdm"};
    return {};
}

}  // namespace

std::vector<std::string> PeriodBalanceColumns(const std::string& table, int period) {
    std::vector<std::string> columns = MergeKey(table);
    // The prefix covers GL_KMYE and GL_KMYEK. Period 3 of GL_KMYE gives its five key columns, then
    // kmjf3 and kmdf3; period 0 of GL_FZYE ends in ncj and ncd.
    bool account = base::UpperCase(table).rfind("GL_KMYE", 0) == 0;
    std::string p = std::to_string(period);
    if (account) {
        columns.push_back(period == 0 ? "kmncj" : "kmjf" + p);
        columns.push_back(period == 0 ? "kmncd" : "kmdf" + p);
    } else {
        columns.push_back(period == 0 ? "ncj" : "yj" + p);
        columns.push_back(period == 0 ? "ncd" : "yd" + p);
    }
    return columns;
}

std::size_t MergeKeyLength(const std::string& table) {
    return MergeKey(table).size();
}

BackupTableKind KindOfBackupTable(const std::string& table) {
    std::string upper = base::UpperCase(table);
    auto in = [&](const std::vector<std::string>& list) {
        for (const std::string& t : list)
            if (base::UpperCase(t) == upper) return true;
        return false;
    };
    if (in(BackupCodeTables())) return BackupTableKind::Code;
    if (in(BackupVoucherTables())) return BackupTableKind::Voucher;
    if (in(BackupBalanceTables())) return BackupTableKind::Balance;
    return BackupTableKind::Other;
}

}  // namespace setkeeper
