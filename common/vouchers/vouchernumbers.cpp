/*
 * Takes voucher numbers apart by GBK bytes, not by characters or UTF-8 bytes, and asks GL_PZML
 * about stored vouchers. Both queries copy their value out before closing the dataset they share
 * through the data module.
 */
#include "common/vouchers/vouchernumbers.h"

#include "common/session/datamodulepubvexo.h"
#include "common/session/glparams.h"
#include "platform/base/gbk.h"
#include "common/vouchers/vouchertext.h"
#include "platform/base/strutils.h"

namespace common {

namespace {

// The condition on kjqj of the numbering period that holds the period.
std::string NumberingPeriodCondition(const std::string& period) {
    // With numbering through the year, the first four characters of the period select all its
    // periods; otherwise only the period itself matches.
    return GLParams().YearNumbering
               ? "(substring(kjqj,1,4)=" + base::QuotedStr(period.substr(0, 4)) + ")"
               : "(kjqj=" + base::QuotedStr(period) + ")";
}

}  // namespace

std::string VoucherTypePart(const std::string& numberOrType) {
    return base::GbkPad(base::GbkLeft(numberOrType, 4), 4);
}

std::string VoucherSequencePart(const std::string& number) {
    const std::size_t length = base::GbkLength(number);
    // The length test keeps the unsigned subtraction from wrapping; a bare type of up to four
    // bytes has no sequence.
    return length > 4 ? Trimmed(base::GbkRight(number, length - 4)) : std::string();
}

std::string ShownVoucherNumber(const std::string& number) {
    return Trimmed(VoucherTypePart(number)) + VoucherSequencePart(number);
}

int VoucherStatus(const std::string& company, const std::string& period,
                  const std::string& source, const std::string& number) {
    data::TClientDataSet& row = TDataModuleDataPubVexo::Instance().Query(
        "select zt from GL_PZML where gsdm=" + base::QuotedStr(company) +
        " and kjqj=" + base::QuotedStr(period) + " and pzly=" + base::QuotedStr(source) +
        " and pzh=" + base::QuotedStr(number));
    const int state = row.IsEmpty() ? -1 : row.FieldByName("zt").AsInteger();
    row.Close();
    return state;
}

int VoucherDateOrderConflicts(const std::string& company, const std::string& period,
                              const std::string& source, const std::string& number,
                              const std::string& date) {
    const std::string n = base::QuotedStr(number);
    const std::string d = base::QuotedStr(date);
    // Both comparisons are strict, so vouchers of the same date never conflict. For number 5 dated
    // 20240310, a stored 4 dated 20240312 counts and a stored 6 of the same day does not. Numbers
    // compare as text, which follows their numeric order because the sequence is right-aligned
    // behind an equal type.
    data::TClientDataSet& row = TDataModuleDataPubVexo::Instance().Query(
        "select n=count(*) from GL_PZML where gsdm=" + base::QuotedStr(company) +
        " and pzly=" + base::QuotedStr(source) + " and charindex(" +
        base::QuotedStr(VoucherTypePart(number)) + ", substring(pzh,1,4)) = 1 and " +
        NumberingPeriodCondition(period) + " and not (kjqj=" + base::QuotedStr(period) +
        " and pzh=" + n + ") and ((pzrq>" + d + " and pzh<" + n + ") or (pzrq<" + d +
        " and pzh>" + n + "))");
    const int count = row.IsEmpty() ? 0 : row.FieldByName("n").AsInteger();
    row.Close();
    return count;
}

}  // namespace common
