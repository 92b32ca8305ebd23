#pragma once

#include <string>
#include <utility>

#include "assetdesk/cards/cardcontext.h"

// The rows the card services write by themselves: change records the operator never typed
// (born audited, without voucher, their reasons marking them as the system's), the workload
// row of a card's year, the stored business date and the net and salvage values of all cards.
namespace assetdesk {

// The reasons of the system's own change records.
inline constexpr const char* NewAssetDepreciationReason = "新增资产(系统)";
inline constexpr const char* DecreaseDepreciationReason = "资产减少(系统)";
inline constexpr const char* ValueDecreaseReason = "资产原值减少";
inline constexpr const char* CategoryMethodReason = "资产类别变动";

// An amount as the system rows write it: fixed point, two decimals, no grouping.
std::string SystemAmountText(double amount);

class TSystemChanges {
public:
    explicit TSystemChanges(TCardContext context) : c_(std::move(context)) {}

    // At the audit of a card added in its start month: the kind '1' record of its original
    // value and, when it brings accumulated depreciation along, the kind 'L' record of it, in
    // one transaction. False with a warning when the card is missing or the writes fail.
    bool AddNewAssetChangeRecords(const std::string& gddm) const;
    // The same two records inside the caller's transaction, from the card's values; a failure
    // passes on.
    void WriteNewAssetChangeRecords(const std::string& gddm, double yz, double ljzj,
                                    const std::string& zjfs, const std::string& lrr) const;
    // The insert statements of those records, numbered from `next` on (which moves past them),
    // one per line, for a caller that sends several cards' records in one batch.
    std::string NewAssetChangeRecordsText(int& next, const std::string& gddm, double yz,
                                          double ljzj, const std::string& zjfs,
                                          const std::string& lrr) const;
    // The company's highest change number plus one. A failure passes on.
    int NextChangeNumber() const;
    // Removes those two records again (not the card's other kind 'L' records).
    bool DeleteNewAssetChanges(const std::string& gddm) const;

    // The kind 'F' record of a method change that a category change implies. A failure
    // passes on.
    void AddCategoryMethodChangeRecord(const std::string& gddm, const std::string& date,
                                       const std::string& handler, int oldMethod,
                                       int newMethod) const;
    // The kind 'L' record of a removal: the accumulated depreciation text → "0" (the after
    // text is not used). Four attempts, each with a freshly read number; then an error box.
    void AddDecreaseDepreciationRecord(const std::string& gddm, const std::string& date,
                                       const std::string& handler, const std::string& ljzjText,
                                       const std::string& afterText) const;
    // The kind 'L' record of an original value decrease from one text to the other: D → D
    // reduced in proportion, rounded to the cent. Retried as above.
    void AddValueDecreaseDepreciationRecord(const std::string& gddm, const std::string& date,
                                            const std::string& handler,
                                            const std::string& oldValueText,
                                            const std::string& newValueText, double ljzj) const;

    // jz = yz − ljzj and jcz = yz × jczl for every card of the company; a failure is shown as
    // an error box.
    void RefreshNetAndSalvage() const;
    // Brings FA_RQ's date forward to the business date, never back. A failure passes on.
    void UpdateStoredBusinessDate() const;
    // The card's FA_GZL row of the current year, and its removal. Failures pass on.
    void AddWorkloadYearRow(const std::string& gddm, const std::string& unit) const;
    void DeleteWorkloadYearRow(const std::string& gddm) const;

private:
    std::string InsertText(int bddbh, const std::string& gddm, const char* kind,
                           const std::string& before, const std::string& after,
                           const std::string& reason, const std::string& date,
                           const std::string& handler) const;
    void InsertWithRetry(const std::string& gddm, const char* kind, const std::string& before,
                         const std::string& after, const std::string& reason,
                         const std::string& date, const std::string& handler) const;

    TCardContext c_;
};

}  // namespace assetdesk
