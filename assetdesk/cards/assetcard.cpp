/*
 * Loads one card row into a TAssetCard and tells from its dates which kind of card it is. Numeric
 * columns pass through converters that turn NULL into 0, so code working on the struct needs no
 * NULL handling for them.
 */
#include "assetdesk/cards/assetcard.h"

#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

// Compares year and month only: a start of 20230415 gives "KPadd" when entered on 20230428 and
// "KPinput" when entered on 20230502. The test is for inequality, so a start month after the entry
// month gives "KPinput" as well.
std::string TAssetCard::Kind() const {
    return ksrq.substr(0, 6) != lrrq.substr(0, 6) ? "KPinput" : "KPadd";
}

bool ReadAssetCard(const TCardContext& context, const std::string& gddm, TAssetCard& card) {
    TQueryRows rows = context.db.Select("select * from FA_KP where " + context.Company() +
                                        " and gddm=" + bde::QuotedStr(gddm));
    // Returns before the caller's card is touched, so it keeps its old contents when no row is
    // found.
    if (rows.Empty()) return false;
    auto text = [&](const char* column) {
        return std::string(base::Trim(rows.Value(0, column).AsString()));
    };
    auto number = [&](const char* column) {
        const data::Variant& v = rows.Value(0, column);
        return v.IsNull() ? 0.0 : v.AsFloat();
    };
    // Goes through the double and cuts a fraction off: 4.9 loads as 4.
    auto integer = [&](const char* column) { return static_cast<int>(number(column)); };
    card = TAssetCard{};
    card.gsdm = rows.Value(0, "gsdm").AsString();
    card.gddm = text("gddm");
    card.kpbh = integer("kpbh");
    card.lbdm = text("lbdm");
    card.lbmc = text("lbmc");
    card.gdmc = text("gdmc");
    card.zjkmdm = text("zjkmdm");
    card.yzx = text("yzx");
    card.ljgzl = number("ljgzl");
    card.gzzl = number("gzzl");
    card.gzldw = text("gzldw");
    card.yz = number("yz");
    card.gdsl = number("gdsl");
    card.yzjl = number("yzjl");
    card.yzje = number("yzje");
    card.jcz = number("jcz");
    card.jz = number("jz");
    card.jczl = number("jczl");
    card.ljzj = number("ljzj");
    card.ksrq = text("ksrq");
    card.yynx = integer("yynx");
    card.yjnx = integer("yjnx");
    card.zjff = integer("zjff");
    card.yyyf = integer("yyyf");
    card.bmdm = text("bmdm");
    card.bmmc = text("bmmc");
    card.sybmdm = text("sybmdm");
    card.sybm = text("sybm");
    card.zkdm = text("zkdm");
    card.zkmc = text("zkmc");
    card.jsfs = text("jsfs");
    card.zjfs = text("zjfs");
    card.lrr = text("lrr");
    card.lrrq = text("lrrq");
    card.bzpz = text("bzpz");
    card.ysh = text("ysh");
    card.shr = text("shr");
    card.zxr = text("zxr");
    card.zxrq = text("zxrq");
    card.jzzbj = number("jzzbj");
    return true;
}

}  // namespace assetdesk
