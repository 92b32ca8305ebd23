/*
 * Supplies the SQL of the voucher-box list and picks for each request, by a mark byte on the upper
 * number bound, whether voucher numbers compare as text or by value.
 */
#include "acctserver/voucherboxprovider.h"

#include "acctserver/voucherqueries.h"

namespace acctserver {

TVoucherBoxProvider::TVoucherBoxProvider(TServerDatabase& database, TServerQuery& query)
    : TFixedSqlProvider(database, query, VoucherBoxText(), VoucherBoxParams(), "GL_Pzml") {
    SetUpdateObject(&VoucherBoxUpdate());
}

std::string TVoucherBoxProvider::TextFor(data::TParams& values) const {
    data::TParam* upper = values.FindParam("PzhTo");
    if (!upper) upper = values.FindParam("@PzhTo");
    if (!upper || upper->IsNull()) return VoucherBoxText();
    const std::string bound = upper->AsString();
    // Where char is signed, 0xFF reads as -1 and would not equal 0xFF without the cast.
    if (bound.empty() || static_cast<unsigned char>(bound[0]) != 0xFF) return VoucherBoxText();
    upper->Value = data::Variant(bound.substr(1));
    return VoucherBoxText(true);
}

}  // namespace acctserver
