/*
 * Shows averages accumulated over a range of months, by department or by category. Unlike a
 * one-month report, the window builds its own year, start month and end month edits and a pair of
 * mode buttons. OpenCumulativeAverageReport copies the dialog's choice and passes it to
 * ShowChoice, which sets limits, mode, year and months in that order and then calls RefreshClick.
 * RefreshClick reads everything back from the controls, so these are the only store of the current
 * choice.
 */
#include "assetdesk/reports/forms/formgdzcljpjb.h"

#include <memory>

#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/session/sessioncards.h"
#include "assetdesk/reports/forms/formgdzcljpjbtj.h"
#include "assetdesk/reports/rows/cumulativeaverage.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "common/controls/thstringgrid.h"
#include "common/print/engine/formprint.h"
#include "platform/base/conversions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormGDZCLJPJB::TFormGDZCLJPJB(vcl::TComponent* owner)
    : TFormReportBase(owner,
                      {"FormGDZCLJPJB", "固定资产累计平均统计表", 10016, false, false, false}) {
    StringGrid->SetName("THStringGridPJB");
    AddColumn("Colxm", "部门名称", 158, false, vcl::taCenter);
    AddColumn("Colpjyz", "累计平均原值", 136, false, vcl::taRightJustify);
    AddColumn("Colpjljzj", "累计平均折旧", 110, false, vcl::taRightJustify);
    AddColumn("Colpjjcz", "累计平均净残值", 116, false, vcl::taRightJustify);
    AddColumn("Colpjjz", "累计平均净值", 128, false, vcl::taRightJustify);
    // Builds a label and a spin edit on the panel and enters both in the printed header. For the
    // year, left is 16: the label stands at 16 and the edit at 72 on screen, and they print at 216
    // and 266.
    auto spin = [this](const char* name, const char* caption, int left) {
        auto* l = new vcl::TLabel(this);
        l->SetParent(PanelTop);
        l->SetCaption(caption);
        l->SetBounds(left, 48, 56, 18);
        auto* e = new vcl::TSpinEdit(this);
        e->SetName(name);
        e->SetParent(PanelTop);
        e->SetBounds(left + 56, 44, 64, 24);
        // Typing is switched off, so the value changes only in steps and stays within the limits
        // set for the edit.
        e->SetEditorEnabled(false);
        common::TOtherItem& label = FormPrint->OtherItems().Add();
        label.Text = caption;
        label.Left = 200 + left;
        label.Top = 105;
        // The printed value is tied to the edit itself rather than to a copy of its text, whereas
        // the caption above is fixed text.
        common::TOtherItem& value = FormPrint->OtherItems().Add();
        value.SetComponent(e);
        value.Left = 250 + left;
        value.Top = 105;
        return e;
    };
    SpinEditYear = spin("SpinEditYear", "年度：", 16);
    SpinEditStartMonth = spin("SpinEditStartMonth", "起始月：", 150);
    SpinEditEndMonth = spin("SpinEditEndMonth", "截止月：", 284);
    auto radio = [this](const char* name, const char* caption, int left) {
        auto* r = new vcl::TRadioButton(this);
        r->SetName(name);
        r->SetParent(PanelTop);
        r->SetCaption(caption);
        r->SetBounds(left, 46, 90, 20);
        return r;
    };
    RadioButtonBM = radio("RadioButtonBM", "部门平均", 430);
    RadioButtonLB = radio("RadioButtonLB", "类别平均", 530);
    RadioButtonBM->OnClick = [this](vcl::TObject*) { SelectMode(false); };
    RadioButtonLB->OnClick = [this](vcl::TObject*) { SelectMode(true); };
    // The pointer is kept because SelectMode rewrites this printed text at each change of mode. It
    // has to be set before the first call of SelectMode.
    modeItem_ = &FormPrint->OtherItems().Add();
    modeItem_->Left = 20;
    modeItem_->Top = 105;
    // The months allowed depend on the year, so both month edits get their range again once the
    // year is left.
    SpinEditYear->OnExit = [this](vcl::TObject*) {
        ApplyMonthRange(*SpinEditYear, *SpinEditStartMonth);
        ApplyMonthRange(*SpinEditYear, *SpinEditEndMonth);
    };
    // This comes last because SelectMode uses the radio buttons, the grid's first column and
    // modeItem_, all created above.
    SelectMode(false);
}

// Keeps four things in step: the two buttons, the first column's heading, the printed mode text
// and the rows. The column is looked up by name, so its position does not matter.
void TFormGDZCLJPJB::SelectMode(bool byCategory) {
    RadioButtonLB->SetChecked(byCategory);
    RadioButtonBM->SetChecked(!byCategory);
    const int c = StringGrid->ColumnIndexByName("Colxm");
    StringGrid->GridCols().Items(c)->SetCaption(byCategory ? "类别名称" : "部门名称");
    modeItem_->Text = byCategory ? "类别平均" : "部门平均";
    // The rows are emptied because they belong to the former mode; department figures would
    // otherwise stand under a category heading until the next refresh.
    FillGrid(TReportRows{});
    StringGrid->Invalidate();
}

void TFormGDZCLJPJB::FormShow() {
    const std::string& s = Session().FszStartDate;
    const std::string& b = Session().GszBusinessDate;
    // The first four characters of each date are taken as the year, or 0 if they are not a number.
    // A start date beginning "2019" and a business date beginning "2024" allow 2019 to 2024, with
    // 2024 selected.
    SpinEditYear->SetMinValue(base::StrToIntDef(s.substr(0, 4), 0));
    SpinEditYear->SetMaxValue(base::StrToIntDef(b.substr(0, 4), 0));
    SpinEditYear->SetValue(base::StrToIntDef(b.substr(0, 4), 0));
    // The year must have its value by now, since the range of both month edits is worked out from
    // it.
    ApplyMonthRange(*SpinEditYear, *SpinEditStartMonth);
    ApplyMonthRange(*SpinEditYear, *SpinEditEndMonth);
    HideInAdministrative({"Colpjljzj", "Colpjjz", "Colpjjcz"});
    ArrangePage();
}

// The order matters. FormShow comes first because it sets the year back to the business year; the
// dialog's year follows, then the month ranges for that year, and only then the months, which
// would otherwise meet the limits of another year.
void TFormGDZCLJPJB::ShowChoice(bool byCategory, int year, int firstMonth, int lastMonth) {
    FormShow();
    SelectMode(byCategory);
    SpinEditYear->SetValue(year);
    ApplyMonthRange(*SpinEditYear, *SpinEditStartMonth);
    ApplyMonthRange(*SpinEditYear, *SpinEditEndMonth);
    SpinEditStartMonth->SetValue(firstMonth);
    SpinEditEndMonth->SetValue(lastMonth);
    RefreshClick();
}

void TFormGDZCLJPJB::RefreshClick() {
    // The mode decides two inputs together: the flag itself and the code rule, which is the
    // category rule for categories and the department rule for departments. They must not be
    // mixed.
    const bool byCategory = RadioButtonLB->Checked();
    const TCumulativeAverageInput input{
        Session().GszCompanyCode,
        byCategory,
        byCategory ? Session().FszCategoryCodeRule : Session().GszDeptCodeRule,
        std::string(base::Trim(SpinEditYear->Text())),
        SpinEditStartMonth->Value(),
        SpinEditEndMonth->Value()};
    // Both helper objects last for this one load, and the lambda borrows input, so it must run
    // before RefreshClick returns.
    LoadGrid([&] {
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        TSessionCards cards;
        return LoadCumulativeAverageRows(procedures, cards.Database(), input);
    });
}

void OpenCumulativeAverageReport() {
    if (!ReportOpenChecks("(固资)固定资产累计平均统计表",
                          "对不起,您没有查询固定资产累计平均统计表的权限。"))
        return;
    std::unique_ptr<TFormGDZCLJPJBTJ, vcl::FreeDeleter> dialog(new TFormGDZCLJPJBTJ(nullptr));
    if (dialog->ShowModal() != vcl::mrOk) return;
    // The choice is copied into plain values because the dialog is freed by the reset below,
    // before the report window is found or created; nothing after that may touch the dialog.
    const bool byCategory = dialog->ByCategory();
    const int year = dialog->SpinEditYear->Value();
    const int first = dialog->FirstMonth(), last = dialog->LastMonth();
    dialog.reset();
    auto* form = dynamic_cast<TFormGDZCLJPJB*>(FindReportWindow("FormGDZCLJPJB"));
    if (!form) form = new TFormGDZCLJPJB(vcl::Application->MainForm());
    BringReport(*form);
    form->ShowChoice(byCategory, year, first, last);
}

}  // namespace assetdesk
