/*
 * Sums the values of a group's cards by category and company for one month. The opener checks
 * rights, runs the condition dialog and hands its choices to a new or already open window. The
 * constructor reads the categories and company names once, and later loads use these stored lists,
 * while month, category and the mark of N6 are read afresh for each load.
 */
#include "assetdesk/reports/forms/formjtgslbhztjb.h"

#include <memory>

#include "assetdesk/reports/forms/formjtgslbhztjbtj.h"
#include "assetdesk/reports/forms/groupperiod.h"
#include "assetdesk/reports/rows/groupstatistics.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sessioncards.h"
#include "common/controls/menuitems.h"
#include "common/controls/thstringgrid.h"
#include "common/print/engine/formprint.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormJtgsLBhzTjb::TFormJtgsLBhzTjb(vcl::TComponent* owner)
    : TFormReportBase(owner, {"FormJtgsLBhzTjb", "[集团公司]类别汇总统计表", 10871, false, true,
                              true, "查询集团公司类别汇总统计表。"}) {
    StringGrid->SetName("THStringGridJTgsLbHJ");
    AddColumn("Collbmc", "类别名称", 110, false);
    AddColumn("Colgsmc", "公司名称", 113, false);
    AddColumn("Colyz", "原值", 107, true);
    AddColumn("Colbqzj", "本期折旧", 110, true);
    AddColumn("Colljzj", "累计折旧", 104, true);
    AddColumn("Coljz", "净值", 108, true);
    FormPrint->ReportTitle = "集团公司类别汇总统计表";
    vcl::TLabel* label = AddHeaderLabel("LabelLbmc", "类别名称：", 190, 70);
    ComboBoxlb = new vcl::TComboBox(this);
    ComboBoxlb->SetName("ComboBoxlb");
    ComboBoxlb->SetParent(PanelTop);
    ComboBoxlb->SetStyle(vcl::csDropDownList);
    ComboBoxlb->SetBounds(260, 44, 180, 24);
    // The label and the list are bound as components, so the print header takes in the category
    // condition too.
    FormPrint->OtherItems().Add().SetComponent(label);
    FormPrint->OtherItems().Add().SetComponent(ComboBoxlb);
    common::AddMenuItem(this, NExec, "N5", "-", "", vcl::TNotifyEvent());
    N6 = common::AddMenuItem(this, NExec, "N6", "包含下级类别卡片数据", "", vcl::TNotifyEvent());
    // The item toggles its own mark and has no handler, so a click changes nothing in the grid
    // until the next load reads it.
    N6->SetAutoCheck(true);
    BindGroupPeriodKeys(*SpinEditYear, *SpinEditmonth, [this] { Load(); });
    // The call also fills categories_, which Load later passes to the row loader.
    FillGroupCategoryList(*ComboBoxlb, &categories_);
    try {
        TSessionCards cards;
        companies_ = CompanyNames(LoadGroupCompanies(cards.Database()));
    } catch (const base::EDatabaseError& e) {
        // A failure is told, but the window is still built; companies_ then stays empty.
        vcl::MessageDlg(RequestFailureText(e, "打开数据库失败！"), vcl::mtError, {vcl::mbOK});
    }
}

// category is an index into the dialog's list and not a code, so that list and ComboBoxlb must
// hold the same entries in the same order. The edits and the list are set first because the
// refresh reads them back.
void TFormJtgsLBhzTjb::ShowConditions(int category, const std::string& year,
                                      const std::string& month) {
    SpinEditYear->SetText(year);
    SpinEditmonth->SetText(month);
    ComboBoxlb->SetItemIndex(category);
    HideInAdministrative({"Colbqzj", "Colljzj", "Coljz"});
    RefreshClick();
    ArrangePage();
}

void TFormJtgsLBhzTjb::RefreshClick() {
    if (!CheckGroupPeriod(*SpinEditYear, *SpinEditmonth, true)) return;
    Load();
}

void TFormJtgsLBhzTjb::Load() {
    // The first item, or no selection, gives an empty code and name, meaning no single category;
    // for a later item the text is split into the two.
    const TCodeName category =
        ComboBoxlb->ItemIndex() > 0 ? SplitCodeName(ComboBoxlb->Text()) : TCodeName{};
    const std::string ym = HeaderYear() + HeaderMonth();
    LoadGrid([&] {
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        return LoadGroupCategorySummaryRows(procedures, ym, category, N6->Checked(), categories_,
                                            companies_, Session().FszCategoryCodeRule);
    });
}

void OpenGroupCategorySummary() {
    if (!ReportOpenChecks("(固资)集团公司类别统计表_查询",
                          "对不起,您没有查询集团公司类别汇总统计表的权限。"))
        return;
    // The pointer is the dialog's sole owner and keeps it alive until its list index, year and
    // month have been passed on below. Leaving the dialog without OK opens no window.
    std::unique_ptr<TFormJtgsLBhzTjbTj, vcl::FreeDeleter> dialog(new TFormJtgsLBhzTjbTj(nullptr));
    if (dialog->ShowModal() != vcl::mrOk) return;
    auto* form = dynamic_cast<TFormJtgsLBhzTjb*>(FindReportWindow("FormJtgsLBhzTjb"));
    if (!form) form = new TFormJtgsLBhzTjb(vcl::Application->MainForm());
    BringReport(*form);
    form->ShowConditions(dialog->ComboBoxLB->ItemIndex(), dialog->Year, dialog->Month);
}

}  // namespace assetdesk
