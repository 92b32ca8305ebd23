/*
 * Cuts net pay down to a payable unit and keeps the remainder in bykl. ApplyNetPayRounding splits
 * the sum of sfhj and sycl into a rounded sfhj and the new bykl; UndoNetPayRounding adds the two
 * up again and clears bykl. Amounts stay in fixed-point currency, so no fraction is lost.
 */
#include "paydesk/wages/netpayrounding.h"

namespace paydesk::wages {

namespace {

base::Currency Amount(const data::Variant& value) {
    return value.IsNull() ? base::Currency() : value.AsCurrency();
}

// The whole number of `unit` ten-thousandths in an amount, toward zero.
base::Currency CutTo(base::Currency amount, std::int64_t unit) {
    // Integer division drops the remainder: with a unit of 10000, raw 12348600 becomes 12340000.
    return base::Currency::FromRaw(amount.Raw() / unit * unit);
}

}  // namespace

base::Currency RoundNetPay(const std::string& unit, base::Currency a, base::Currency b) {
    base::Currency v = a + b;
    constexpr std::int64_t yuan = base::Currency::Scale;
    if (unit == "5") return CutTo(v, 50 * yuan);
    if (unit == "Y") return CutTo(v, 10 * yuan);
    if (unit == "J") return CutTo(v, yuan);
    if (unit == "F") return CutTo(v, yuan / 10);
    return v;
}

void UndoNetPayRounding(TWageRows& rows) {
    int sfhj = rows.ColumnIndex("sfhj");
    int bykl = rows.ColumnIndex("bykl");
    for (std::size_t row = 0; row < rows.Count(); ++row) {
        rows.SetValue(row, sfhj, Amount(rows.Value(row, sfhj)) + Amount(rows.Value(row, bykl)));
        rows.SetValue(row, bykl, base::Currency());
    }
}

void ApplyNetPayRounding(TWageRows& rows, const std::string& unit) {
    int sfhj = rows.ColumnIndex("sfhj");
    int bykl = rows.ColumnIndex("bykl");
    int sycl = rows.ColumnIndex("sycl");
    for (std::size_t row = 0; row < rows.Count(); ++row) {
        base::Currency base = Amount(rows.Value(row, sfhj)) + Amount(rows.Value(row, sycl));
        // A negative sum leaves the row as it is, its old bykl included.
        if (base < base::Currency()) continue;
        base::Currency rounded = RoundNetPay(unit, base, Amount(rows.Value(row, bykl)));
        rows.SetValue(row, sfhj, rounded);
        // With unit "J", a sum of 1234.86 and a bykl of 0.20, 1235.06 is cut to 1235 and bykl
        // becomes -0.14.
        rows.SetValue(row, bykl, base - rounded);
    }
}

}  // namespace paydesk::wages
