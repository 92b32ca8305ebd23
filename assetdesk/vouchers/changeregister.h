#pragma once

// The card change register of the voucher workbench without its window: the change types,
// the period list, the register's query and its client-side filter, and the values as the
// register shows them.

#include <string>
#include <vector>

namespace assetdesk {

// A change type: its name in the type list, its code FA_BDD.bdlx and its name in the
// register's type column.
struct TChangeType {
    const char* ListName;
    char Code;
    const char* RegisterName;
};
const std::vector<TChangeType>& ChangeTypes();
inline constexpr const char* AllChangeTypes = "所有变动类型";
inline constexpr const char* AllPeriods = "全部期间";

// The type list of the edition: FszAccountingKind "0" (administrative, no depreciation) has
// no depreciation types.
std::vector<std::string> ChangeTypeList(const std::string& accountingKind);
// The code of a list name; 0 for "所有变动类型" or an unknown name.
char ChangeTypeCode(const std::string& listName);
// The types whose audited records get vouchers: 1, 2, Z, J, L.
bool IsVoucherChangeType(char code);

// The months from the business month back to the start month, newest first ('yyyymm'), after
// "全部期间".
std::vector<std::string> ChangeRegisterPeriods(const std::string& businessDate,
                                               const std::string& startDate);

// The register's four tabs.
enum class TRegisterTab { Unaudited, AuditedOther, AwaitingVoucher, WithVoucher };

// What the filter reads of the page's controls.
struct TChangeRegisterChoice {
    std::string TypeName = AllChangeTypes;
    long long CardFrom = 0, CardTo = 0;  // the edits, empty = 0
    std::string CategoryCode;            // empty: the tree's root
    std::string DepartmentCode;
    TRegisterTab Tab = TRegisterTab::Unaudited;
};
std::string ChangeRegisterFilterText(const TChangeRegisterChoice& choice);

// The change records of the company with their cards, for a period 'yyyymm' or "全部期间",
// ordered by card number and change number; before and after values of department,
// category, usage-state and method changes as names.
std::string ChangeRegisterQuery(const std::string& company, const std::string& period);

// A stored before or after value as the register shows it: names trimmed, amounts with two
// decimals, the salvage rate with rateDecimals, quantities as stored.
std::string ChangeRegisterValueText(char bdlx, const std::string& stored, int rateDecimals);

}  // namespace assetdesk
