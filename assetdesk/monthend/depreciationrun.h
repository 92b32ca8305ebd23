#pragma once

#include <string>

#include "assetdesk/monthend/cardpass.h"

// The month's depreciation run over the cards of the company or of one department or
// category: the monthly amounts of the company's cards that do not depreciate this month are
// cleared, whatever the scope, then every card of the scope is computed and saved.
namespace assetdesk {

struct TRunScope {
    std::string bmdm;     // empty for all departments
    std::string lbdm;     // empty for all categories
    bool prefix = false;  // the cards of the codes' lower levels too
    bool All() const { return bmdm.empty() && lbdm.empty(); }
};

struct TRunOutcome {
    bool resetFailed = false;  // the reset statement failed: nothing was computed
    bool loadFailed = false;   // the month's data or the cards could not be read
    TPassResult pass;
};

class TDepreciationRun {
public:
    TDepreciationRun(TMonthContext context, TPassHooks hooks = {});

    // The change list, usage states and earlier impairments, read once when the window opens.
    bool LoadMonthData();
    // One run over a scope; the window may start several. Ends with jz and jcz recomputed.
    TRunOutcome Run(const TRunScope& scope);

    // The statement that clears yzje and yzjl of the company's cards that are not
    // depreciated this month.
    std::string ResetText() const;

private:
    TMonthContext c_;
    TCardPass pass_;
};

// The statuses of the company that do not depreciate, as a condition on a card's zkdm.
std::string StoppedStatusCondition(const TCardContext& context);

}  // namespace assetdesk
