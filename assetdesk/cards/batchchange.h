#pragma once

#include <string>
#include <utility>
#include <vector>

#include "assetdesk/cards/cardcontext.h"

// One kind of change recorded for every audited, active card of a department and/or a
// category: an unaudited change record per card that passes the card checks, applied to the
// card only by the change-record audit.
namespace assetdesk {

// The kinds offered, in order; nine of them in an account set kept without depreciation.
std::vector<std::string> ChangeKindTexts(const std::string& accountingKind);
// The record kind letter of a kind's text ("原值增加" → "Z"); empty for an unknown text.
std::string ChangeKindCode(const std::string& text);
// Kinds whose value is a number (使用年限变动 a whole one).
bool ChangeKindIsNumber(const std::string& letter);

// A card of the range with what the checks and the record read.
struct TBatchChangeCard {
    std::string gddm, gdmc, ksrq;
    int zjff = 0, yjnx = 0, yyyf = 0;
    double yz = 0, ljzj = 0, jcz = 0, jz = 0, jczl = 0;
    std::string code;  // the kind's code column: bmdm, sybmdm, zkdm or lbdm
    double extra = 0;  // the kind's number column: gzzl or jzzbj
};

class TBatchChange {
public:
    explicit TBatchChange(TCardContext context) : c_(std::move(context)) {}

    // Why the range cannot take the kind now: unaudited records of that kind in the month
    // for the range's cards, or, for the kinds F, N and S, the month's depreciation voucher.
    // Empty when it can. Database failures pass on.
    std::string RangeRefusal(const std::string& kind, const std::string& bmdm,
                             const std::string& lbdm) const;
    // The audited, active cards not fully depreciated of the exact department and category
    // (either may be empty), by asset code. Database failures pass on.
    std::vector<TBatchChangeCard> LoadChangeRangeCards(const std::string& kind,
                                                       const std::string& bmdm,
                                                       const std::string& lbdm) const;
    // Why the card cannot take the change to `value` (the picked code for the code kinds);
    // empty when it can. Raises base::EConvertError for a life that is no whole number.
    std::string CheckCardForChange(const TBatchChangeCard& card, const std::string& kind,
                                   const std::string& value) const;
    // Writes the card's unaudited record under the next change number, trying three numbers
    // at most; false when none could be written.
    bool InsertBatchChangeRecord(const TBatchChangeCard& card, const std::string& kind,
                                 const std::string& value, const std::string& reason) const;

private:
    std::string BeforeValue(const TBatchChangeCard& card, const std::string& kind) const;

    TCardContext c_;
};

}  // namespace assetdesk
