/*
 * Runs the category summary, one line for each first-level category or for a single chosen one.
 * OpenCategorySummaryStatistics checks, asks for the month and hands it to a new or already open
 * window. ShowPeriod resets the header and reads the first-level categories, then Load queries
 * with that list and the header's category. RefreshClick reuses the list, so ShowPeriod has to
 * come first.
 */
#include "assetdesk/reports/forms/formgdzclbhzb.h"

#include <memory>

#include "assetdesk/cardforms/codenameedits.h"
#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/forms/formgdzclbhzbtj.h"
#include "assetdesk/reports/forms/periodedits.h"
#include "assetdesk/reports/rows/categorystructure.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "common/controls/thstringgrid.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/spin.h"

namespace assetdesk {

TFormGdzcLbHZb::TFormGdzcLbHZb(vcl::TComponent* owner)
    : TFormReportBase(owner, {"FormGdzcLbHZb", "固定资产类别汇总统计表", 10888, false, true}) {
    StringGrid->SetName("THGridGdzcLbHZ");
    AddColumn("ColLbmc", "类别名称", 100, false);
    AddColumn("collbdm", "类别代码 ", 131, false);
    AddColumn("Colqmyz", "期末原值", 90, true);
    AddShareColumn("ColZzzbl", "占总值%", 90);
    AddColumn("colljzj", "期末累计折旧", 122, true);
    AddColumn("coljz", "期末净值", 87, true);
    AddColumn("colyzj", "本期折旧", 95, true);
    ComboEditLbmc = AddHeaderCodeEdit("ComboEditLbmc", "类别名称：", 190, 'G');
    BindYearKeys(*SpinEditYear);
    BindMonthKeys(*SpinEditmonth);
}

void TFormGdzcLbHZb::ShowPeriod(const std::string& year, const std::string& month) {
    // The dialog offers no category, and a reused window may still hold one from its last use.
    // Clearing the edit makes each opening start with all categories.
    ComboEditLbmc->SetText("");
    SpinEditYear->SetText(year);
    SpinEditmonth->SetText(month);
    // The length of the first level, taken from the category code rule, limits the list to
    // top-level codes. The list is filled before Load, which passes it on.
    ReloadCodeList(
        categories_,
        CategoryListSql(Session().GszCompanyCode, FirstLevelLength(Session().FszCategoryCodeRule)),
        NoDatabaseText, true);
    ArrangePage();
    Load(year, month);
}

void TFormGdzcLbHZb::RefreshClick() {
    if (!CheckDeptCategoryEdit("LB", *ComboEditLbmc) || !CheckHeaderPeriod()) return;
    Load(HeaderYear(), HeaderMonth());
}

void TFormGdzcLbHZb::Load(const std::string& year, const std::string& month) {
    // These must be the constructor's column names; the month's depreciation is included, while
    // original value and its share are left alone.
    HideInAdministrative({"colljzj", "coljz", "colyzj"});
    // The category is split once, before the load starts, and the lambda borrows the result along
    // with the year and month. Empty text gives an empty category, which asks for the whole list.
    const TCodeName category = SplitCodeName(ComboEditLbmc->Text());
    LoadGrid([&] {
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        return LoadCategorySummaryRows(procedures, Session().GszCompanyCode, year + month,
                                       categories_, category);
    });
}

void OpenCategorySummaryStatistics() {
    if (!ReportOpenChecks("(固资)固定资产类别汇总统计表",
                          "对不起,您没有查询固定资产类别汇总统计表的权限。"))
        return;
    std::unique_ptr<TFormGdzcLbHZbTj, vcl::FreeDeleter> dialog(new TFormGdzcLbHZbTj(nullptr));
    // Any result other than OK ends here, before a report window is looked up or created, so
    // cancelling leaves an open report untouched.
    if (dialog->ShowModal() != vcl::mrOk) return;
    auto* form = dynamic_cast<TFormGdzcLbHZb*>(FindReportWindow("FormGdzcLbHZb"));
    if (!form) form = new TFormGdzcLbHZb(vcl::Application->MainForm());
    BringReport(*form);
    form->ShowPeriod(dialog->Year, dialog->Month);
}

}  // namespace assetdesk
