/*
 * Deletes a void voucher and decides whether a choice of vouchers can go without leaving a hole in
 * the numbering. Both work on a number made of a type in its first four places and a right-aligned
 * sequence in the next six. The two functions do not call each other, so a caller that must keep
 * the numbering closed asks ChosenVouchersAreTheTop before it deletes.
 */
#include "paydesk/allocation/voucherbox.h"

#include "platform/base/conversions.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"

namespace paydesk::allocation {

namespace {

using base::QuotedStr;

// The added blanks make a number shorter than four places still give a full-width type.
std::string TypeOf(const std::string& number) { return base::GbkLeft(number + "    ", 4); }

// "记账    10" gives 10. If places 5 to 10 hold no number, the result is false and sequence keeps
// its value.
bool SequenceOf(const std::string& number, long& sequence) {
    std::string digits(base::Trim(base::GbkCopy(number, 5, 6)));
    int value = 0;
    if (!base::TryStrToInt(digits, value)) return false;
    sequence = value;
    return true;
}

}  // namespace

bool DeleteVoidedVoucher(wages::IPayrollDatabase& db, const std::string& gsdm,
                         const TVoucherKey& v, std::string& message) {
    const std::string key = " WHERE gsdm = " + QuotedStr(gsdm) + " AND kjqj = " + QuotedStr(v.kjqj) +
                            " AND pzly = " + QuotedStr(v.pzly) + " AND pzh = " + QuotedStr(v.pzh);
    data::DataPacket header = db.Select("SELECT zt FROM GL_Pzml" + key);
    // A header that does not exist is refused with the same message as one that is not void.
    if (header.Rows.empty() || wages::PacketValue(header, 0, "zt").AsInt64() != 0) {
        message = "存盘失败，请稍候重试。";
        return false;
    }
    std::string error = wages::ExecuteInTransaction(
        db, {"DELETE FROM GL_Pznr" + key, "DELETE FROM GL_Pzflmx" + key,
             "DELETE FROM GL_Pzml" + key + " AND zt = 0"});
    if (!error.empty()) message = "存盘失败，请稍候重试。\r\n" + error;
    return error.empty();
}

bool ChosenVouchersAreTheTop(const std::vector<TVoucherKey>& chosen, bool gapsAllowed,
                             const std::function<std::string(const std::string&, const std::string&,
                                                             const std::string&)>& nextNumber) {
    if (gapsAllowed || chosen.empty()) return true;
    const TVoucherKey& last = chosen.back();
    long top = 0, next = 0;
    if (!SequenceOf(last.pzh, top)) return false;
    // The last chosen voucher must be directly below the next free number: with 11 next, only 10
    // passes.
    if (!SequenceOf(nextNumber(last.kjqj, last.pzly, TypeOf(last.pzh)), next) || next != top + 1)
        return false;
    long expected = top;
    // The walk starts at the last voucher itself and expects one less at each step. 9 and 10 pass;
    // 8 and 10 fail when 9 is expected, and so does a number chosen twice.
    for (auto v = chosen.rbegin(); v != chosen.rend(); ++v) {
        long sequence = 0;
        if (v->kjqj != last.kjqj || v->pzly != last.pzly || TypeOf(v->pzh) != TypeOf(last.pzh) ||
            !SequenceOf(v->pzh, sequence) || sequence != expected)
            return false;
        --expected;
    }
    return true;
}

}  // namespace paydesk::allocation
