#pragma once

#include <string>
#include <utility>

#include "assetdesk/cards/cardcontext.h"

// The card services' lookups, existence tests and numbering: each runs one short query of
// the session's company (a few say otherwise). Codes and names go into the statements as
// quoted literals. Unless a routine says it catches them, database failures pass on as
// base::EDatabaseError; a lookup that finds no row gives the empty text, 0 or false.
namespace assetdesk {

class TCardLookups {
public:
    explicit TCardLookups(TCardContext context) : c_(std::move(context)) {}

    // The next asset code under the prefix: prefix + the highest serial of exactly N digits
    // (the code-length setting) + 1, padded. Empty, with a warning, when the serial range is
    // full. False only on a database failure (warned).
    bool NextAssetCode(const std::string& prefix, std::string& code) const;
    int MaxCardNumber() const;
    int MaxChangeNumber() const;
    int MaxAttachedEquipmentNumber() const;
    // The highest equipment number of the card's own equipment; 0 without any.
    int MaxCardEquipmentNumber(const std::string& gddm) const;
    // The number of the card's audited new-asset record, and of a record of the card dated in
    // the month (yyyymm), as their text; empty without one.
    std::string NewAssetChangeNumberText(const std::string& gddm) const;
    std::string ChangeNumberTextInMonth(const std::string& gddm, const std::string& month) const;

    // False also on a database failure.
    bool AssetCodeExists(const std::string& gddm) const;
    bool CardNumberExists(int kpbh) const;
    bool ChangeNumberExists(int bddbh) const;
    bool HasNewAssetChangeRecord(const std::string& gddm) const;
    bool IsCardAudited(const std::string& gddm) const;
    // An unaudited record other than a removal dated in the date's month.
    bool HasUnauditedChangeInMonth(const std::string& gddm, const std::string& date) const;
    // The test of a change picked for the card: a record dated in the date's month that is
    // not audited ('0' or blank), of any kind, a removal too, unless it is the system's record
    // of a value decrease.
    bool HasOpenChangeThisMonth(const std::string& gddm, const std::string& date) const;
    // False, with a warning, on a database failure.
    bool IsCardWrittenOff(const std::string& gddm) const;
    // Whether any card of any company has a value in the column; false, with a warning, on a
    // database failure or a name that is no column name.
    bool CardColumnHasData(const std::string& column) const;
    bool IsLeafDepartment(const std::string& bmdm) const;
    bool DepartmentNameExists(const std::string& name) const;
    bool MethodNameExists(const std::string& name) const;
    bool ProjectNameExists(const std::string& name) const;
    bool UsageStateNameExists(const std::string& name) const;
    bool IncreaseWayNameExists(const std::string& name) const;
    // The same test as the increase way: a way of either direction passes.
    bool DecreaseWayNameExists(const std::string& name) const;
    bool IsWorkloadMethod(int zjffdm) const;
    bool IsNonDepreciatingCategory(const std::string& lbdm) const;
    bool MonthDepreciationVoucherMade(const std::string& date) const;

    int CardNumberByAssetCode(const std::string& gddm) const;
    std::string GetCardStartDate(const std::string& gddm) const;
    std::string DepartmentCodeByName(const std::string& name) const;
    std::string DepartmentNameByCode(const std::string& bmdm) const;
    std::string DepartmentDepreciationAccount(const std::string& bmdm) const;
    std::string UsageStateNameByCode(const std::string& zkdm) const;
    std::string UsageStateCodeByName(const std::string& name) const;
    int MethodCodeByName(const std::string& name) const;
    // Empty also on a database failure.
    std::string MethodNameByCode(int zjffdm) const;
    std::string ChangeWayCodeByName(const std::string& name) const;
    int CategoryMethodCode(const std::string& lbdm) const;
    std::string CategoryAccrualFlagByCode(const std::string& lbdm) const;
    std::string CategoryAccrualFlagByName(const std::string& name) const;
    std::string LookupCategoryName(const std::string& lbdm) const;
    bool CategoryNameByCode(const std::string& lbdm, std::string& name) const;
    // The card style of a category of any company: the first row found.
    int CategoryCardStyle(const std::string& lbdm) const;

    // yjnx × 12 − yyyf; 0 for an unknown card and on a database failure.
    int RemainingLifeMonths(const std::string& gddm) const;
    // The card's workload of the year from one month to another, both included.
    double SumCardWorkload(const std::string& gddm, const std::string& year, int fromMonth,
                           int toMonth) const;

    // A company ("GS"), department ("BM") or category ("LB") typed as "code name", a code or
    // a name: found by code, else by name, and rewritten to "code name". An empty text
    // passes. Not found: an information box; a database failure: a warning; false for both.
    bool CheckCodeNameText(const std::string& kind, std::string& text) const;

private:
    TQueryRows Select(const std::string& sql) const { return c_.db.Select(sql); }
    bool Exists(const std::string& sql) const { return !Select(sql).Empty(); }
    std::string Text(const std::string& sql) const;
    // The first value trimmed; empty for none or a null.
    std::string TrimmedText(const std::string& sql) const;
    int Integer(const std::string& sql) const;
    std::string Where(const std::string& column, const std::string& value) const;

    TCardContext c_;
};

}  // namespace assetdesk
