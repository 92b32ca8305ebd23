/*
 * Reads single values through the shared query data set and forms general-ledger voucher numbers.
 * NextGLVoucherNumber asks for the highest stored number, takes the sequence from behind its four
 * type bytes, adds one and lets VoucherNumberText lay the result out again. Both sides must keep
 * the same fixed layout, since the statement compares and sorts the numbers as text.
 */
#include "common/session/gllookup.h"

#include <string>

#include "common/session/datamodulepubvexo.h"
#include "common/session/glparams.h"
#include "platform/base/conversions.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"

namespace common {

namespace {

// The type as the first four GBK bytes of a number.
std::string TypePart(const std::string& type) {
    // Padding before the cut gives four bytes even for an empty type; a longer type loses its end.
    return base::GbkLeft(type + "    ", 4);
}

}  // namespace

std::string LookupValue(const std::string& table, const std::string& keyColumn,
                        const std::string& keyValue, const std::string& resultColumn,
                        const std::string& extraCondition) {
    std::string sql = "Select " + resultColumn + " from " + table + " where (" + keyColumn + "=" +
                      base::QuotedStr(keyValue) + ")";
    if (!extraCondition.empty()) sql += " and (" + extraCondition + ")";
    data::TClientDataSet& row = TDataModuleDataPubVexo::Instance().Query(sql);
    // The result column serves both as the selected column and as the field name looked up in the
    // answer.
    const std::string value = row.IsEmpty() ? std::string() : FieldText(row, resultColumn);
    row.Close();
    return value;
}

std::string VoucherNumberText(const std::string& type, long sequence) {
    // Five blanks and at least one digit make six characters or more, so the cut below stays
    // inside the text. For 42 it takes four blanks and "42".
    const std::string digits = "     " + std::to_string(sequence);
    return TypePart(type) + digits.substr(digits.size() - 6);
}

std::string NextGLVoucherNumber(const std::string& company, const std::string& period,
                                const std::string& source, const std::string& type) {
    const std::string type4 = TypePart(type);
    // With numbering through the year, period "199908" is matched by its first four characters,
    // "1999"; otherwise the whole period has to match.
    const std::string periodCondition =
        GLParams().YearNumbering
            ? "(substring(kjqj,1,4)=" + base::QuotedStr(period.substr(0, 4)) + ")"
            : "(kjqj=" + base::QuotedStr(period) + ")";
    // The maximum of the texts is the highest sequence because sequences are right-aligned: with
    // blanks sorting before digits, 9 comes below 10.
    data::TClientDataSet& row = TDataModuleDataPubVexo::Instance().Query(
        "select pzxh = Max(pzh) from GL_pzml where (gsdm=" + base::QuotedStr(company) + ") and " +
        periodCondition + " and (pzly=" + base::QuotedStr(source) + ") and (charindex(" +
        base::QuotedStr(type4) + ", substring(pzh,1,4)) = 1)");
    if (row.IsEmpty()) {
        row.Close();
        return {};
    }
    const std::string highest = FieldText(row, "pzxh");
    row.Close();
    // Max answers a row with a null when no voucher matches, and numbering then starts at 1.
    if (base::Trim(highest).empty()) return VoucherNumberText(type4, 1);
    // Drops the four type bytes: a sequence part of "    42" is trimmed to 42 and leads to 43. A
    // number of four bytes or fewer leaves an empty sequence, which StrToInt refuses.
    const std::string sequence = base::GbkLength(highest) > 4
                                     ? base::GbkRight(highest, base::GbkLength(highest) - 4)
                                     : std::string();
    return VoucherNumberText(type4, base::StrToInt(base::Trim(sequence)) + 1);
}

double ParseCommaNumber(const std::string& text) {
    std::string digits;
    // Commas are dropped wherever they stand, without checking the grouping: "1,234.50" becomes
    // 1234.5.
    for (char c : text)
        if (c != ',') digits += c;
    if (base::Trim(digits).empty()) return 0;
    return base::StrToFloat(base::Trim(digits));
}

}  // namespace common
