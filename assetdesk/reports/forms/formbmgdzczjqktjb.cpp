/*
 * Runs the increase and decrease statistics window from its permission check to the filled grid.
 * OpenIncreaseDecreaseStatistics shows the condition dialog, finds or creates the window and hands
 * the choices to ShowChoices. ShowChoices copies them into the page header and loads, while
 * RefreshClick builds a new query from that header. Both paths end in
 * LoadIncreaseDecreaseStatistics.
 */
#include "assetdesk/reports/forms/formbmgdzczjqktjb.h"

#include <memory>

#include "assetdesk/cardforms/codenameedits.h"
#include "assetdesk/cards/periodchecks.h"
#include "assetdesk/codes/assetpickers.h"
#include "assetdesk/session/sessioncards.h"
#include "assetdesk/reports/forms/formgdzczjqktjbtj.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/session/session.h"
#include "common/controls/thstringgrid.h"
#include "common/print/engine/formprint.h"
#include "common/waitbox.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"

namespace assetdesk {

TFormBmGdzcZjqkTjb::TFormBmGdzcZjqkTjb(vcl::TComponent* owner)
    : TFormReportBase(owner, {"FormBmGdzcZjqkTjb", "固定资产增减情况统计表", 10863, false, true}) {
    StringGrid->SetName("THStringGridGdzcZjqk");
    SpinEditmonth->SetName("SpineditStarMonth");
    AddColumn("ColMonth", "年.月", 45, false, vcl::taCenter);
    AddColumn("ColDay", "年.日", 45, false, vcl::taCenter);
    AddColumn("ColZjfs", "增减方式", 130, false);
    AddColumn("ColKbph", "固定资产代码", 90, false, vcl::taCenter);
    AddColumn("ColZcmc", "资产名称", 100, false, vcl::taCenter);
    AddColumn("ColJse", "减少额", 95, true);
    AddColumn("ColZje", "增加额", 95, true);
    // FindColumnOfMode answers this mode with "ColKbph", so the column added above must keep that
    // exact name.
    findMode_ = "ZJQK";
    auto label = [this](const char* caption, int left) {
        auto* l = new vcl::TLabel(this);
        l->SetParent(PanelTop);
        l->SetCaption(caption);
        l->SetBounds(left, 48, 70, 18);
        return l;
    };
    label("至", 186);
    SpinEditEndMonth = new vcl::TSpinEdit(this);
    SpinEditEndMonth->SetName("SpinEditEndMonth");
    SpinEditEndMonth->SetParent(PanelTop);
    SpinEditEndMonth->SetBounds(206, 44, 48, 24);
    SpinEditEndMonth->SetMaxLength(2);
    SpinEditEndMonth->SetMinValue(1);
    SpinEditEndMonth->SetMaxValue(12);
    // The end month box ends at 206 + 48 = 254, so the month label moves to 258 to stand after it.
    Labelmonth->SetLeft(258);
    Labelmonth->SetName("LabelMonth");
    ComboEditLbmc = AddHeaderCodeEdit("ComboEditLbmc", "类别名称：", 290, 'G');
    ComboEditBmmc = AddHeaderCodeEdit("ComboEditBmmc", "部门名称：", 520, 'B');
    FormPrint->OtherItems().Add().SetComponent(SpinEditEndMonth);
    SpeedItemFind->SetEnabled(false);  // the menus find
}

// The header is filled as well as the query run, because a later refresh reads nothing but the
// header.
void TFormBmGdzcZjqkTjb::ShowChoices(const TIncreaseDecreaseQuery& query,
                                     const std::string& categoryText,
                                     const std::string& departmentText) {
    ComboEditLbmc->SetText(categoryText);
    ComboEditBmmc->SetText(departmentText);
    SpinEditYear->SetText(query.year);
    SpinEditmonth->SetText(query.fromMonth);
    SpinEditEndMonth->SetText(query.toMonth);
    ArrangePage();
    LoadIncreaseDecreaseStatistics(query);
}

// A code or a range that fails its check returns before the load, so the grid keeps the rows it
// had.
void TFormBmGdzcZjqkTjb::RefreshClick() {
    if (!CheckDeptCategoryEdit("BM", *ComboEditBmmc) || !CheckDeptCategoryEdit("LB", *ComboEditLbmc))
        return;
    TSessionCards cards;
    std::string to(base::Trim(SpinEditEndMonth->Text()));
    // The query takes two-digit months, so "3" becomes "03"; an empty text stays empty and reaches
    // the range check as 0.
    if (to.size() == 1) to = "0" + to;
    if (!CheckYearMonthRange(cards.Context(), base::StrToIntDef(HeaderYear(), 0),
                             base::StrToIntDef(HeaderMonth(), 0), base::StrToIntDef(to, 0)))
        return;
    // The values go in by position, category before department; both are strings, so a swap would
    // compile unnoticed.
    LoadIncreaseDecreaseStatistics({Session().GszCompanyCode, HeaderYear(), HeaderMonth(), to,
                                    SplitCodeName(ComboEditLbmc->Text()).code,
                                    SplitCodeName(ComboEditBmmc->Text()).code});
}

void TFormBmGdzcZjqkTjb::LoadIncreaseDecreaseStatistics(const TIncreaseDecreaseQuery& query) {
    // The loader holds the query by reference, and RefreshClick passes a temporary, so the loader
    // must not be kept beyond this call.
    LoadGrid([&] {
        TSessionCards cards;
        return LoadIncreaseDecreaseRows(cards.Database(), query);
    });
    SpeedItemFind->SetEnabled(false);  // the menus find
}

void OpenIncreaseDecreaseStatistics() {
    if (!ReportOpenChecks("(固资)增减情况统计表_查询",
                          "对不起,您没有查询固定资产增减情况统计表的权限。"))
        return;
    std::unique_ptr<TFormGdzczjqkTjbTj, vcl::FreeDeleter> dialog(new TFormGdzczjqkTjbTj(nullptr));
    if (dialog->ShowModal() != vcl::mrOk) return;
    // The name must equal the one the constructor passes to the base, or an open window would not
    // be found and a second one would be made.
    auto* form = dynamic_cast<TFormBmGdzcZjqkTjb*>(FindReportWindow("FormBmGdzcZjqkTjb"));
    // The main form owns the window, so nothing here frees it.
    if (!form) form = new TFormBmGdzcZjqkTjb(vcl::Application->MainForm());
    BringReport(*form);
    // The texts are read from the dialog's own edits, so the dialog has to live until this call.
    form->ShowChoices(dialog->Query(), dialog->ComboEditLbdm->Text(), dialog->ComboEditBmdm->Text());
}

}  // namespace assetdesk
