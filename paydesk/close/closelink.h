#pragma once

#include <memory>

#include "paydesk/close/payperiodclose.h"

// The close's routine as its windows call it: over the session's connection and with the
// session's values; the outcome carried back into the session and the main window's status
// bar.
namespace paydesk::payclose {

class TCloseLink {
public:
    TCloseLink();
    ~TCloseLink();

    wages::IPayrollDatabase& Database() { return *db_; }
    // The session's company, category, dates, run and the operator's row rights.
    static TCloseSession SessionValues();
    // Takes the business date, pay year and run of a finished close or undo into the session
    // and shows them in the status bar (panel 1 the date, panel 5 the run and category).
    static void Apply(const TCloseOutcome& outcome);

private:
    std::unique_ptr<wages::IPayrollDatabase> db_;
};

}  // namespace paydesk::payclose
