#pragma once

#include <string>

#include "assetdesk/cards/cardcontext.h"

// The asset card: one FA_KP row per asset of a company, keyed by (gsdm, kpbh) and unique by
// (gsdm, gddm). The values that the change records, the depreciation and the close read and
// write; the descriptive items stay with the card forms.
namespace assetdesk {

struct TAssetCard {
    std::string gsdm, gddm;
    int kpbh = 0;
    std::string lbdm, lbmc, gdmc, zjkmdm;
    std::string yzx;  // '1' written off
    double ljgzl = 0, gzzl = 0;
    std::string gzldw;
    double yz = 0, gdsl = 0, yzjl = 0, yzje = 0, jcz = 0, jz = 0, jczl = 0, ljzj = 0;
    std::string ksrq;
    int yynx = 0, yjnx = 0, zjff = 0, yyyf = 0;
    std::string bmdm, bmmc, sybmdm, sybm, zkdm, zkmc, jsfs, zjfs;
    std::string lrr, lrrq, bzpz, ysh, shr, zxr, zxrq;
    double jzzbj = 0;  // a NULL reserve (the column is added by an upgrade) is 0

    // "KPinput" for an original card (started before its entry month), "KPadd" for a card
    // added in its start month.
    std::string Kind() const;
    // Nothing is left above salvage and reserve.
    bool FullyDepreciated() const { return yz - ljzj - jcz - jzzbj < 0.001; }
};

// The card of the session's company with that asset code; false when there is none. A
// database failure passes on.
bool ReadAssetCard(const TCardContext& context, const std::string& gddm, TAssetCard& card);

}  // namespace assetdesk
