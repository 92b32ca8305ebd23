#pragma once

#include <map>
#include <optional>
#include <string>

#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/cards/carddatabase.h"
#include "assetdesk/depreciation/carddepreciationchanges.h"
#include "assetdesk/depreciation/depreciationinput.h"

// Reads what the engine needs of one card, besides its month-opening row, from the account set
// of the business month: the stored figures of the previous month and of the last depreciated
// month, the workload, the month's accumulated-depreciation changes, the method's formulas and
// the kinds of the card's audited change records by period.
namespace assetdesk {

// A card's month-opening values from a row of the month-opening rows (gddm, zjff, yz, ljzj,
// jcz, jczl, yjnx, yynx, yyyf, jzzbj); a NULL number, such as the reserve of a card that
// never had one, is 0.
TCardMonthValues MonthValuesFromRow(const TQueryRows& rows, std::size_t row);

// The columns MonthValuesFromRow reads, found once for all the rows of a result; raises
// base::EDatabaseError for one the rows have not.
class TMonthValuesColumns {
public:
    explicit TMonthValuesColumns(const TQueryRows& rows);
    TCardMonthValues Of(const std::vector<data::Variant>& row) const;

private:
    std::size_t gddm_, zjff_, yz_, ljzj_, jcz_, jczl_, yjnx_, yynx_, yyyf_, jzzbj_;
};

class TDepreciationInputReader {
public:
    explicit TDepreciationInputReader(TCardContext context);

    // Loads the month's audited accumulated-depreciation changes of the company, once before
    // the card loop. False, with the error box, on a failure; the loop may go on without them.
    bool LoadMonthDepreciationChanges();
    // The inputs of a card; nothing, with the error box "打开数据库失败！" and the failure's
    // text, when a lookup fails (the card then gets rate and amount 0).
    std::optional<TDepreciationInput> Read(const TCardMonthValues& card) const;

private:
    TDepreciationInput ReadOrRaise(const TCardMonthValues& card) const;
    std::string ChangeKinds(const std::string& gddm, const std::string& condition) const;
    void DatabaseFailure(const std::exception& failure) const;

    TCardContext c_;
    TCardDepreciationChanges monthChanges_;
};

}  // namespace assetdesk
