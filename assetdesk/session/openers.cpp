/*
 * Starts the functions behind the main window's commands by name. Modules put their openers into
 * one registry, and RunOpener tries that registry first; only when it runs nothing does the table
 * of known rights come into play, to choose between a refusal and the notice that the function is
 * not provided. The numbers in that table are indexes into the session's FunctionRights, so its
 * answers depend on the rights loaded for the current operator.
 */
#include "assetdesk/session/openers.h"

#include <vector>

#include "assetdesk/session/session.h"
#include "platform/vcl/dialogmessage.h"

namespace assetdesk {

namespace {

// A function-local static is built on the first call, so an opener registered during the static
// initialization of another source file still finds a finished registry.
common::TOpenerRegistry& Registry() {
    static common::TOpenerRegistry registry;
    return registry;
}

using common::TOpenerRight;

// The rights that the openers not built yet are known to check, with their refusals.
const std::vector<TOpenerRight>& OpenerRights() {
    // Each entry holds an opener name, a key or nullptr, the flags of which one is enough, and the
    // refusal text. The key tells apart entries that share a name:
    // OpenDepreciationReportConditions needs flag 66 with "GDZJJT" but 67 with "GDJZJ". The flags
    // must follow the catalogue's numbering in functionrights.cpp, since nothing here checks that
    // a number fits its opener.
    static const std::vector<TOpenerRight> rights = {
        {"OpenDepartments", nullptr, {6, 7, 8, 9}, "对不起,你没有没有编辑部门信息的权限。"},
        {"OpenDeptDepreciationAccounts",
         nullptr,
         {4, 5},
         "对不起！您没有编辑和查阅部门对应折旧科目信息的权限。"},
        {"OpenAssetCategories", nullptr, {2, 3}, "对不起，您没有编辑和查阅资产类别的权限。"},
        {"OpenChangeWays", nullptr, {12, 13}, "对不起，您没有编辑和查阅增减方式的权限。"},
        {"OpenUsageStates", nullptr, {14, 15}, "对不起，您没有编辑和查阅使用状况的权限。"},
        {"OpenDepreciationMethods", nullptr, {10, 11}, "对不起，您没有编辑和查阅折旧方法的权限。"},
        {"OpenCardItems", nullptr, {0, 1}, "对不起，您没有编辑和查阅卡片项目的权限。"},
        {"OpenOriginalCardEntry", nullptr, {38, 39}, "对不起，您无权进行原始资产录入操作。"},
        {"OpenAssetAdditions", nullptr, {40, 41, 42}, "对不起，您无权进行资产增加操作。"},
        {"OpenTransferInEntry", nullptr, {40, 41, 42}, "对不起，您无权进行资产增加操作。"},
        {"OpenAssetChanges", nullptr, {47, 48, 49, 50}, "对不起，您无权进入资产变动单元。"},
        {"OpenCardModify", nullptr, {38}, "对不起，您无权进行原始资产录入操作。"},
        {"OpenWorkloadEntry", nullptr, {55, 56}, "对不起，您无权进行工作量操作。"},
        {"OpenCardRegister", nullptr, {43, 44, 45}, "对不起，您无权进入卡片登记簿。"},
        {"StartDepreciationRun", nullptr, {57}, "对不起,您没有计算折旧的权限。"},
        {"OpenDepreciationRegister", nullptr, {59}, "对不起,您没有查询折旧登记簿的权限。"},
        {"OpenMonthEndClose", nullptr, {80}, "对不起,您没有期末结帐的权限。"},
        // Undoing a close needs the right to close.
        {"OpenUndoClose", nullptr, {80}, "对不起,您没有期末结帐的权限。"},
        {"StartDepreciationForecast", nullptr, {82}, "对不起，你没有预测折旧计算的权限。"},
        {"OpenAssetGeneralLedger", nullptr, {65}, "对不起,您没有查询固定资产总帐的权限。"},
        {"OpenBusinessDetailLedger", nullptr, {63}, "对不起,您没有查询固定资产业务明细帐的权限。"},
        {"OpenCategoryDetailLedger", nullptr, {64}, "对不起,您没有查询固定资产分类明细帐的权限。"},
        {"OpenValueStructureAnalysis",
         nullptr,
         {68},
         "对不起,您没有查询固定资产价值构成分析表的权限。"},
        {"OpenDepartmentStructureList",
         nullptr,
         {69},
         "对不起,您没有查询固定资产部门构成一览表的权限。"},
        {"OpenUsingDepartmentStructureList",
         nullptr,
         {88},
         "对不起,您没有查询固定资产使用部门构成一览表的权限。"},
        {"OpenCumulativeAverageReport", nullptr, {89}, "对不起,您没有查询固定资产累计平均统计表的权限。"},
        {"OpenCategoryYearStatistics", nullptr, {73}, "对不起,您没有查询固定资产类别年度统计表的权限。"},
        {"OpenGroupCategoryYearStatistics", nullptr, {76}, "对不起,您没有查询固定资产类别年度统计表的权限。"},
        {"OpenDepreciationTimeStatistics",
         nullptr,
         {90},
         "对不起,您没有查询固定资产计提时间统计表的权限。"},
        {"OpenFullyDepreciatedStatistics",
         nullptr,
         {91},
         "对不起,您没有查询固定资产完成折旧计提情况统计表的权限。"},
        {"OpenUsageStateList",
         nullptr,
         {71},
         "对不起,您没有查询固定资产使用状况一览表的权限。"},
        {"OpenCategoryStructureList",
         nullptr,
         {70},
         "对不起,您没有查询固定资产类别构成一览表的权限。"},
        {"OpenCategorySummaryStatistics",
         nullptr,
         {92},
         "对不起,您没有查询固定资产类别汇总统计表的权限。"},
        {"OpenDepreciationReportConditions",
         "GDZJJT",
         {66},
         "对不起,您没有查询固定资产折旧计提明细表的权限。"},
        {"OpenDepreciationReportConditions",
         "GDJZJ",
         {67},
         "对不起,您没有查询固定资产及折旧一览表的权限。"},
        {"OpenUsageStatistics", nullptr, {72}, "对不起,您没有查询固定资产使用情况统计表的权限。"},
        {"OpenIncreaseDecreaseStatistics",
         nullptr,
         {75},
         "对不起,您没有查询固定资产增减情况统计表的权限。"},
        {"OpenWriteOffStatistics",
         nullptr,
         {93},
         "对不起,您没有查询固定资产注销情况统计表的权限。"},
        {"OpenGroupSummaryConditions",
         "FLZJ",
         {73},
         "对不起,您没有查询公司汇总固定资产分类折旧一览表的权限。"},
        {"OpenGroupSummaryConditions",
         "SYZK",
         {74},
         "对不起,您没有查询公司汇总固定资产使用状况一览表的权限。"},
        {"OpenGroupCategorySummary",
         nullptr,
         {76},
         "对不起,您没有查询集团公司类别汇总统计表的权限。"},
        {"OpenGroupUsageStateSummary",
         nullptr,
         {77},
         "对不起,您没有查询集团公司使用状况汇总表的权限。"},
        {"OpenGroupChangeMethodSummary",
         nullptr,
         {78},
         "对不起,您没有查询集团公司增减方式汇总表的权限。"},
        {"OpenUserReports", nullptr, {79}, "对不起，你没有操作自定义帐表的权限。"},
        {"OpenDataInOut", nullptr, {83}, "对不起,你没有引入引出的权限。"},
        {"OpenOperationLog", nullptr, {84}, "对不起！您没有查阅信息的权限。"},
        {"OpenOperatorManager", nullptr, {85}, "对不起，您没有编辑操作员的权限。"},
    };
    return rights;
}

}  // namespace

// The opener is taken by value and moved on, so the registry receives the caller's callable
// without a further copy here.
void RegisterOpener(const std::string& name, TOpener opener) {
    Registry().Register(name, std::move(opener));
}

void RegisterKeyedOpener(const std::string& name, TKeyedOpener opener) {
    Registry().RegisterKeyed(name, std::move(opener));
}

// Asks the registry alone; an opener that appears only in the rights table does not count.
bool HasOpener(const std::string& name) {
    return Registry().Has(name);
}

// Stops at the first flag that is on, so {40, 41, 42} passes for an operator who holds just 41. An
// empty list grants nothing and leads straight to the refusal.
bool HasAnyRight(const std::vector<int>& flags, const std::string& refusal) {
    // at() checks the range: a flag of 94 or more throws, and so does a negative one, because the
    // cast turns it into a huge index.
    for (int flag : flags)
        if (Session().FunctionRights.at(static_cast<std::size_t>(flag))) return true;
    vcl::MessageDlg(refusal, vcl::mtInformation, {vcl::mbOK}, 0);
    return false;
}

// Takes the first outcome that applies. For "OpenMonthEndClose" with no opener registered, an
// operator without flag 80 sees the refusal and one with it sees the notice naming the function.
void RunOpener(const std::string& name, const std::string& function, const std::string& key) {
    // A registered opener ends the call here, so the rights table is not consulted for it and the
    // opener has to do its own check.
    if (Registry().Run(name, key)) return;
    const TOpenerRight* right = common::FindOpenerRight(OpenerRights(), name, key);
    // HasAnyRight has already shown the refusal, so returning avoids a second box. A name without
    // an entry has no known right and falls through to the notice.
    if (right && !HasAnyRight(right->Flags, right->Refusal)) return;
    vcl::MessageDlg(NotYetProvidedText(function), vcl::mtInformation, {vcl::mbOK}, 0);
}

}  // namespace assetdesk
