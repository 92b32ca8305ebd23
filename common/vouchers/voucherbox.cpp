/*
 * Accepts a selection of void vouchers only when it forms the unbroken tail of its numbering,
 * walking back from the last one against a falling expected number.
 */
#include "common/vouchers/voucherbox.h"

#include "common/vouchers/vouchernumbers.h"
#include "common/vouchers/vouchertext.h"
#include "platform/base/conversions.h"

namespace common {

namespace {

int Sequence(const std::string& number) {
    int n = 0;
    base::TryStrToInt(Trimmed(VoucherSequencePart(number)), n);
    return n;
}

}  // namespace

std::string BoxVoucherPlainDate(const std::string& date) {
    std::string digits;
    for (char c : date)
        if (c != '-') digits += c;
    return digits;
}

bool VoidedVouchersDeletable(
    const std::vector<TBoxVoucher>& selected, const std::string& businessDate,
    const std::function<std::string(const TBoxVoucher& last)>& nextNumber) {
    if (selected.empty()) return false;
    const TBoxVoucher& last = selected.back();
    const int lastNumber = Sequence(last.Number);
    // The next free number must follow the last one directly: with last 12, a next number of 13
    // passes and 14 refuses.
    if (!Trimmed(last.Number).empty() && Sequence(nextNumber(last)) - 1 != lastNumber)
        return false;
    int expected = lastNumber;
    // With last 12 the row before must be 11, then 10; a gap, a repeat or another order refuses.
    for (auto v = selected.rbegin(); v != selected.rend(); ++v, --expected) {
        if (Trimmed(v->Period) != Trimmed(last.Period) ||
            Trimmed(v->Source) != Trimmed(last.Source) ||
            VoucherTypePart(v->Number) != VoucherTypePart(last.Number) ||
            Sequence(v->Number) != expected ||
            BoxVoucherPlainDate(v->Date).substr(0, 6) != businessDate.substr(0, 6))
            return false;
    }
    return true;
}

}  // namespace common
