/*
 * Keeps the month's net change of accumulated depreciation per asset code in a map that Load fills
 * with one select and Of looks up for one card after another.
 */
#include "assetdesk/depreciation/carddepreciationchanges.h"

#include "assetdesk/cards/cardtexts.h"
#include "platform/bde/sqltext.h"
#include "platform/bde/valuetext.h"

namespace assetdesk {

void TCardDepreciationChanges::Load(ICardDatabase& db, const std::string& companyCondition,
                                    const std::string& month) {
    // Emptied before the select, so that a failing query cannot leave an earlier month's sums
    // behind.
    sums_.clear();
    const TQueryRows rows = db.Select("select gddm, bdqnr, bdhnr from FA_BDD where " +
                                      companyCondition + " and bdlx='L' and ysh='1' and bdrq like " +
                                      bde::QuotedStr(month + "%"));
    // Several records of one card add up: 100 to 150 and then 150 to 130 give 50 - 20 = 30.
    for (std::size_t i = 0; i < rows.rows.size(); ++i)
        sums_[bde::DisplayText(rows.Value(i, "gddm"))] +=
            ParseAmountText(bde::DisplayText(rows.Value(i, "bdhnr"))).ToDouble() -
            ParseAmountText(bde::DisplayText(rows.Value(i, "bdqnr"))).ToDouble();
}

double TCardDepreciationChanges::Of(const std::string& gddm) const {
    const auto found = sums_.find(gddm);
    return found == sums_.end() ? 0 : found->second;
}

double SumCardDepreciationChanges(const TCardDepreciationChanges& changes, const std::string& gddm,
                                  double a, double b) {
    return changes.Of(gddm) + b + a;
}

}  // namespace assetdesk
