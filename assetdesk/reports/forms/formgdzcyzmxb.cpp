/*
 * Shows original values by category and department in a grid whose columns change with the
 * departments shown. FormShow reads the categories and calls RefreshClick, which reads the
 * departments again, splits them by the filter's choice, and lets the loaded values decide the
 * columns. A refresh alone reuses the categories already held, so FormShow has to run before the
 * first one.
 */
#include "assetdesk/reports/forms/formgdzcyzmxb.h"

#include "assetdesk/reports/forms/formgdzcbmfilter.h"
#include "assetdesk/reports/rows/categorydepartmentvalue.h"
#include "assetdesk/reports/rows/structurerows.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sessioncards.h"
#include "common/controls/menuitems.h"
#include "common/controls/thstringgrid.h"
#include "common/waitbox.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormGDZCYZMXB::TFormGDZCYZMXB(vcl::TComponent* owner)
    : TFormReportBase(owner,
                      {"FormGDZCYZMXB", "固定资产类别部门原值明细表", 10931, false, false}) {
    StringGrid->SetName("THStringGridGDZCYZMXB");
    // The find command is hidden in all three places it is offered: toolbar, menu and pop-up.
    SpeedItemFind->SetVisible(false);
    NExec_Find->SetVisible(false);
    NPop_Find->SetVisible(false);
    auto* label = new vcl::TLabel(this);
    label->SetParent(PanelTop);
    label->SetCaption("截止到");
    label->SetBounds(16, 48, 44, 18);
    SpinEditYear->SetLeft(62);
    SpinEditYear->SetMinValue(1900);
    SpinEditYear->SetMaxValue(2100);
    Labelyear->SetLeft(130);
    Labelyear->SetCaption("年末");
    Labelyear->SetWidth(40);
    SpeedItemFilter = AddCommand("SpeedItemFilter", "筛选", [this] { FilterClick(); });
    common::AddMenuItem(this, NExec, "NExec_Filter", " 筛选(&F)", "", SpeedItemFilter);
    AddColumn("Colgsmc", "固定资产类别", 114, false);
    SpinEditYear->SetText(Session().GszBusinessDate.substr(0, 4));
}

void TFormGDZCYZMXB::FormShow() {
    ArrangePage();
    ReloadCodeList(categories_, CategoryListSql(Session().GszCompanyCode), "打开数据库失败！",
                   false);
    RefreshClick();
}

void TFormGDZCYZMXB::LoadDepartments() {
    ReloadCodeList(departments_, DepartmentListSql(Session().GszCompanyCode), "打开数据库失败！",
                   false);
    // Shown and hidden are derived anew from the fresh list and ChosenDepartments, so a refresh
    // follows both a changed choice and a changed list.
    SplitDepartments(departments_, ChosenDepartments, shown_, hidden_);
}

void TFormGDZCYZMXB::FilterClick() {
    // Read again so that the dialog offers the current departments and not those of the last
    // refresh.
    LoadDepartments();
    LastFilter = new TFormGDZCBMFilter(this, ChosenDepartments);
    LastFilter->Fill(shown_, hidden_);
    LastFilter->Show();
}

void TFormGDZCYZMXB::RefreshClick() {
    vcl::Screen->SetCursor(vcl::crHourGlass);
    common::ShowWaitBox(3, "正在读取数据，请稍后！");
    struct TRestore {
        ~TRestore() {
            common::HideWaitBox();
            vcl::Screen->SetCursor(vcl::crDefault);
        }
    } restore;
    LoadDepartments();
    TSessionCards cards;
    const TCategoryDepartmentValues values = LoadCategoryDepartmentValues(
        cards.Database(), Session().GszCompanyCode, HeaderYear(), categories_, shown_);
    // The columns are the fill's: the category's, the departments', subtotals, the total.
    const vcl::TFont& title = StringGrid->GridCols().Items(0)->TitleFont();
    const int count = static_cast<int>(values.captions.size());
    // Surplus columns go from the end: with 8 present and 5 needed, 7, 6 and 5 are deleted. Column
    // 0 must survive, because title refers to its font, so the captions need at least the
    // category's entry.
    common::TGridCols& cols = StringGrid->GridCols();
    while (cols.Count() > count) cols.Delete(cols.Count() - 1);
    StringGrid->SetColCount(count);
    // Starts at 1 because column 0 keeps the setup from the constructor. Captions and row columns
    // are matched by index, so both lists must have the same order and length.
    for (std::size_t c = 1; c < values.captions.size(); ++c) {
        common::TGridCol* col = StringGrid->GridCols().Items(static_cast<int>(c));
        col->SetColName(values.rows.columns[c]);
        col->SetCaption(values.captions[c]);
        col->SetDataTypePro(common::dpCurrency);
        col->SetDataWidth(20);
        col->SetDataDec(2);
        col->SetAlignment(vcl::taRightJustify);
        col->TitleFont().Assign(title);
        StringGrid->SetColWidths(static_cast<int>(c), 100);
    }
    FillGrid(values.rows);
}

void OpenCategoryDepartmentValueDetail() {
    auto* form = dynamic_cast<TFormGDZCYZMXB*>(FindReportWindow("FormGDZCYZMXB"));
    if (!form) form = new TFormGDZCYZMXB(vcl::Application->MainForm());
    form->FormShow();
    BringReport(*form);
}

}  // namespace assetdesk
