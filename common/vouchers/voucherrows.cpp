/*
 * Builds the insert statements that store a voucher, without running them. VoucherRowStatements
 * puts the header first, then each line followed at once by its own details. The voucher's key is
 * repeated in every row and ties them together, with the line number linking a detail to its line.
 */
#include "common/vouchers/voucherrows.h"

#include <cmath>

#include "platform/base/formatting.h"
#include "platform/base/strutils.h"

namespace common {

namespace {

std::string Q(const std::string& text) { return base::QuotedStr(text); }

// An absent value becomes an unquoted SQL null, while a present but empty text is still written as
// a quoted string.
std::string Nullable(const std::optional<std::string>& text) {
    return text ? Q(*text) : std::string("null");
}

std::string Blank(const std::string& code) { return Q(code.empty() ? " " : code); }

std::string HeaderInsert(const TVoucher& v) {
    const TVoucherKey& k = v.Key;
    // Values meet columns by position, so both lists must change together: after sr, the literals
    // -1, '' and '' fill shID, sh and jsr, then -1 and '' fill jzrID and jzr.
    return "insert into GL_PZML (gsdm, kjqj, pzly, pzh, pzrq, fjzs, srID, sr, shID, sh, jsr, "
           "jzrID, jzr, srrq, shrq, jzrq, pzhzkmdy, pzhzbz, zt, pzzy, pzje, CN, BZ) values (" +
           Q(k.Company) + ", " + Q(k.Period) + ", " + Q(k.Source) + ", " + Q(k.Number) + ", " +
           Q(v.Date) + ", " + std::to_string(v.Attachments) + ", " +
           std::to_string(v.PreparerID) + ", " + Q(v.Preparer) + ", -1, '', '', -1, '', " +
           Q(v.MadeOn) + ", '', '', '0', '0', 1, " + Q(v.Summary) + ", " +
           VoucherAmountText(v.Amount) + ", " + Nullable(v.KeptCN) + ", " + Nullable(v.KeptBZ) +
           ")";
}

std::string LineInsert(const TVoucherKey& k, const TVoucherLine& l, int number) {
    std::string remarks, remarkValues;
    // Names and values grow in the same pass and so stay in step: Remarks[0] goes to fzsm1,
    // Remarks[8] to fzsm9.
    for (int i = 0; i < 9; ++i) {
        remarks += ", fzsm" + std::to_string(i + 1);
        remarkValues += ", " + Q(l.Remarks[i]);
    }
    return "insert into GL_PZNR (gsdm, kjqj, pzly, pzh, flh, zy, kmdm, wbdm, hl, jdbz, wbje, je, "
           "spz, wldrq, sl, dj, bmdm, wldm, xmdm" +
           remarks + ") values (" + Q(k.Company) + ", " + Q(k.Period) + ", " + Q(k.Source) +
           ", " + Q(k.Number) + ", " + std::to_string(number) + ", " + Q(l.Summary) + ", " +
           Q(l.Account) + ", " + Blank(l.Currency) + ", " + VoucherAmountText(l.Rate) + ", " +
           Q(l.Debit ? "借" : "贷") + ", " + VoucherAmountText(l.ForeignAmount) + ", " +
           VoucherAmountText(l.Amount) + ", " + Q(l.DocumentNo) + ", " + Q(l.DocumentDate) +
           ", " + VoucherAmountText(l.Quantity) + ", " + VoucherAmountText(l.Price) + ", " +
           Blank(l.Department) + ", " + Blank(l.Partner) + ", " + Blank(l.Project) +
           remarkValues + ")";
}

std::string DetailInsert(const TVoucherKey& k, const TVoucherDetail& d, int line, int sequence) {
    return "insert into GL_PZFLMX (gsdm, kjqj, pzly, pzh, flh, mxxh, mxlx, fzdm, je) values (" +
           Q(k.Company) + ", " + Q(k.Period) + ", " + Q(k.Source) + ", " + Q(k.Number) + ", " +
           std::to_string(line) + ", " + std::to_string(sequence) + ", " +
           Q(std::string(1, d.Kind)) + ", " + Q(d.Code) + ", " + VoucherAmountText(d.Amount) + ")";
}

}  // namespace

std::vector<std::string> VoucherRowStatements(const TVoucher& voucher) {
    std::vector<std::string> rows = {HeaderInsert(voucher)};
    int number = 0;
    for (const TVoucherLine& line : voucher.Lines) {
        rows.push_back(LineInsert(voucher.Key, line, ++number));
        int sequence = 0;
        for (const TVoucherDetail& detail : line.Details)
            rows.push_back(DetailInsert(voucher.Key, detail, number, ++sequence));
    }
    return rows;
}

std::string VoucherAmountText(double value) {
    // Negative zero also compares equal to 0 and loses its sign here; NaN has no numeric literal
    // in SQL, so it is written as 0.
    if (value == 0 || std::isnan(value)) return "0";
    return base::FloatToStr(value);
}

}  // namespace common
