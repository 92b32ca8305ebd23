/*
 * Keeps the openers of the client's modules by name and runs them on request. Modules register
 * through RegisterOpener or RegisterKeyedOpener, and RunOpener looks the name up later. When
 * nothing registered handles the request, a table of rights decides whether the operator sees a
 * refusal or the notice that the function is not yet provided.
 */
#include "paydesk/session/openers.h"

#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"

namespace paydesk {

namespace {

common::TOpenerRegistry& Registry() {
    // Built on first use, so a registration made during static initialisation in another source
    // file still finds a constructed registry.
    static common::TOpenerRegistry registry;
    return registry;
}

using common::TOpenerRight;

constexpr const char* NoModuleRight = "对不起，您无权进入该模块！";

// The rights that the openers not built yet are known to check, with their refusals.
const std::vector<TOpenerRight>& OpenerRights() {
    // Holding any one flag of an entry is enough: OpenEmployeeTypes is refused only to an operator
    // with neither 2 nor 3. The names must match those passed to RunOpener exactly, or the entry
    // has no effect.
    static const std::vector<TOpenerRight> rights = {
        {"OpenWageCategories", nullptr, {0}, "对不起,您没有编辑工资类别的权限!"},
        {"OpenEmployeeTypes", nullptr, {2, 3}, "对不起,您没有编辑职员类型的权限!"},
        {"OpenBanks", nullptr, {8, 9}, "对不起,您没有编辑银行信息的权限!"},
        {"OpenWageItems", nullptr, {14, 15}, "对不起,您没有编辑工资项目的权限!"},
        {"OpenCalculationRules", nullptr, {63}, "抱歉,您没有进入本模块的权限!"},
        {"OpenDepartmentsAndEmployees", nullptr, {4, 5, 6, 7}, "对不起,您没有编辑部门信息的权限!"},
        {"OpenTaxRateTable", nullptr, {12, 13}, "对不起,您没有编辑个人所调税设置的权限!"},
        {"OpenDepartmentItemSettings", nullptr, {33, 34}, NoModuleRight},
        {"OpenAccountSetParameters", nullptr, {16, 17}, "对不起,您没有账套参数设置的权限!"},
        {"OpenIncomeTaxList", nullptr, {65}, NoModuleRight},
        {"OpenBankPayout", nullptr, {10, 11}, NoModuleRight},
        {"OpenAllocationTypes", nullptr, {39}, NoModuleRight},
        {"OpenCostAllocation", nullptr, {25}, NoModuleRight},
        {"OpenPayrollVoucherBox", nullptr, {58}, NoModuleRight},
        {"OpenPeriodClose", nullptr, {28}, NoModuleRight},
        // Undoing a close needs the right to close.
        {"OpenUndoPeriodClose", nullptr, {28}, NoModuleRight},
        {"OpenBankPayoutListConditions", nullptr, {50}, NoModuleRight},
        {"OpenPaySlipConditions", nullptr, {41}, NoModuleRight},
        {"OpenDenominationSelection", nullptr, {21}, NoModuleRight},
        {"OpenEmployeeLedgerConditions", nullptr, {42}, NoModuleRight},
        {"OpenPayoutSummaryStatistics", nullptr, {57}, NoModuleRight},
        {"OpenWageChangeAnalysisConditions", nullptr, {36}, NoModuleRight},
        {"OpenEmployeeItemStatisticsConditions", nullptr, {42}, NoModuleRight},
        {"OpenDepartmentGrowthConditions", nullptr, {49}, NoModuleRight},
        {"OpenBudgetSubjectSummaryConditions", nullptr, {54}, "你没有查阅数据表的权限 !"},
        {"OpenStaffChangeAnalysisConditions", nullptr, {37}, NoModuleRight},
        {"OpenEmployeeChangeReport", nullptr, {35}, NoModuleRight},
        {"OpenUserReports", nullptr, {23}, NoModuleRight},
        {"OpenGroupPayoutSummaryConditions", nullptr, {57}, NoModuleRight},
        {"OpenOperatorManager", nullptr, {30}, NoModuleRight},
        {"OpenOperationLog", nullptr, {31}, NoModuleRight},
        {"OpenPayrollDataExchange", nullptr, {32}, NoModuleRight},
    };
    return rights;
}

}  // namespace

void RegisterOpener(const std::string& name, common::TOpener opener) {
    Registry().Register(name, std::move(opener));
}

void RegisterKeyedOpener(const std::string& name, common::TKeyedOpener opener) {
    Registry().RegisterKeyed(name, std::move(opener));
}

bool HasOpener(const std::string& name) {
    return Registry().Has(name);
}

bool HasAnyRight(const std::vector<int>& flags, const std::string& refusal) {
    // Stops at the first right held. An empty list grants nothing and ends in the refusal, so a
    // caller without a restriction must not call this.
    for (int flag : flags)
        if (Session().Right(flag)) return true;
    ShowMessageBox(refusal, pmInformation);
    return false;
}

void RunOpener(const std::string& name, const std::string& function, const std::string& key) {
    // A request handled by the registry ends here, before the table is consulted, so the table's
    // rights do not apply to registered openers.
    if (Registry().Run(name, key)) return;
    const TOpenerRight* right = common::FindOpenerRight(OpenerRights(), name, key);
    // The refusal has already been shown by HasAnyRight, so returning keeps a second message from
    // following it. For an unregistered OpenBanks, an operator without 8 and 9 sees only the
    // refusal, and one holding 9 goes on to the notice. A name without an entry goes straight to
    // the notice.
    if (right && !HasAnyRight(right->Flags, right->Refusal)) return;
    ShowMessageBox(common::NotYetProvidedText(function), pmInformation);
}

}  // namespace paydesk
