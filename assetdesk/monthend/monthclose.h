#pragma once

#include <optional>
#include <string>

#include "assetdesk/monthend/cardpass.h"

// The month-end close of one company: four checks of the business month, then the close
// update, which moves the company into the next month in one transaction, and, when the
// account set asks for it, the next month's depreciation. In a group account set the close
// only moves the group's business date.
namespace assetdesk {

// The month's figures of the fixed-asset books and of the general ledger's two accounts.
struct TReconciliation {
    double assetIncrease = 0, assetDecrease = 0;  // of the change records
    double assetDebit = 0, assetCredit = 0;       // of the asset account
    double deprDecrease = 0, deprIncrease = 0;    // the month's depreciation among the latter
    double deprDebit = 0, deprCredit = 0;         // of the depreciation account
    bool administrative = false;                  // the asset pairs alone are compared

    bool AssetIncreaseOff() const;
    bool AssetDecreaseOff() const;
    bool DeprDecreaseOff() const;
    bool DeprIncreaseOff() const;
    bool Balanced() const;
    // The ledger's accounts show nothing in the month: no voucher on them has been posted.
    bool LedgerEmpty() const;
};

struct TCloseOutcome {
    bool updated = false;  // the close update committed: the company is in the new month
    bool done = false;     // and the next month's depreciation, when asked for, is complete
    std::string newDate;
    std::optional<TPassResult> nextMonth;
};

class TMonthClose {
public:
    TMonthClose(TMonthContext context, TPassHooks hooks = {});

    // Step 1: every card computed again and compared with its stored amount.
    bool CheckPeriodDepreciation();
    // Step 2: no unaudited change or new card of the month.
    bool CheckAllAudited();
    // Step 3: the month's depreciation voucher and a voucher for every change that needs one.
    bool CheckVouchersMade();
    // Step 4: the month's figures; nothing, with the message shown, when they cannot be read.
    std::optional<TReconciliation> ReconcileWithLedger();
    bool ReconciliationPasses(const TReconciliation& figures) const;
    // Step 5.
    TCloseOutcome Close();
    bool ApplyCloseUpdate();
    TPassResult ComputeNextMonthDepreciation();
    // The group close: the default company's row moves to the next month's first day. A
    // failure passes on as base::EDatabaseError; the session date then stays.
    std::string GroupClose();

    // The session as the close left it (its business date the new one after a close).
    const TCardSession& Session() const { return c_.card.session; }
    // The first day of the month after the date's month, yyyymmdd.
    static std::string NextMonthStart(const std::string& date);

private:
    bool CountIsZero(const std::string& sql, const char* refusal);
    void WriteBusinessDateRow(const std::string& gsdm, const std::string& date);

    TMonthContext c_;
    TPassHooks hooks_;
};

}  // namespace assetdesk
