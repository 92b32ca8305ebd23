#pragma once

#include <functional>
#include <string>

#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/depreciation/depreciationinput.h"
#include "assetdesk/monthend/procedurechannel.h"

// What the month's routines (the depreciation run, the month-end close, the adjustment and the
// undo of a close) need of the session: the card services' context, the procedures, and the
// account set's options that steer them.
namespace assetdesk {

struct TMonthOptions {
    TDepreciationSettings depreciation;
    bool computeNextMonth = false;      // FblJZJSZJ: the close computes the next month
    bool voucherBeforeClose = true;     // FblVoucherBeforeClose: step 3 checks the vouchers
    bool closeIfUnreconciled = true;    // FblCloseIfUnreconciled
    bool administrative = false;        // FszAccountingKind '0'
    bool groupSet = false;              // GblGroupSet
    std::string assetAccount;           // FszFAReconAccount
    std::string depreciationAccount;    // FszDeprReconAccount
    bool mayClose = true;               // the operator holds the right "(固资)期末结帐"
    int batchSize = 500;                // cards read and written per request
    int pageSize = 5000;                // month-opening rows per request: the cards held at once
};

struct TMonthContext {
    TCardContext card;
    IProcedureChannel& procedures;
    TMonthOptions options;

    ICardDatabase& db() const { return card.db; }
    const TCardSession& session() const { return card.session; }
};

}  // namespace assetdesk
