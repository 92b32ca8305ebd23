#pragma once

#include <string>

#include "assetdesk/monthend/monthcontext.h"

// The undo of a month-end close: the stored procedure of the account set takes the open month
// of the company back (its changes, its new cards, its depreciation) in one transaction, and
// the business date moves to the 25th of the month before. In a group account set only the
// group's date moves back.
namespace assetdesk {

enum class TUndoResult {
    Refused,    // a check refused it; nothing changed
    Done,       // the company (or the group) is in the month before
    Failed,     // the procedure failed or the date did not move; the session is unchanged
};

class TUndoClose {
public:
    explicit TUndoClose(TMonthContext context) : c_(std::move(context)) {}

    // The checks, then the undo of the company, or of the group in a group account set.
    TUndoResult Undo();

    // Whether the general ledger holds fixed-asset vouchers in the open period of the
    // business date; a failing query says so and answers false.
    bool MonthVouchersExist();
    bool StoredMonthIs(const std::string& month);
    const TCardSession& Session() const { return c_.card.session; }

private:
    bool Allowed();
    bool StepBackBusinessDate(const std::string& gsdm);

    TMonthContext c_;
};

// The first open general-ledger period at or after the period that holds the date, 'yyyypp';
// "0" when there is none. Failures pass on as base::EDatabaseError.
std::string FindOpenPeriod(ICardDatabase& db, const std::string& date);

}  // namespace assetdesk
