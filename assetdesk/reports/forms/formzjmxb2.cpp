/*
 * Shows one month's depreciation by category and card in a grid, limited to the department picked
 * in a box. The constructor builds the columns, header controls and menu; FormShow then has to
 * load the departments and categories that the box and the refresh draw on. A refresh turns the
 * header period, the box and the radio group into one load and fills the grid from it. The menu's
 * radio items change only which departments the box offers.
 */
#include "assetdesk/reports/forms/formzjmxb2.h"

#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/rows/structurerows.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sessioncards.h"
#include "common/controls/menuitems.h"
#include "common/controls/thstringgrid.h"
#include "common/print/engine/formprint.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormZJMXB2::TFormZJMXB2(vcl::TComponent* owner)
    : TFormReportBase(owner, {"FormZJMXB2", "固定资产折旧计提明细表(二)", 11003, false, true}) {
    SetCaption("固定资产折旧计提明细表（二）");
    StringGrid->SetName("StringGridGdZjjtmxb");
    SpinEditYear->SetMinValue(1990);
    SpinEditmonth->OnChange = [this](vcl::TObject*) {
        // Typing "3" becomes "03". The text is then two characters long, so a change event raised
        // by SetText itself pads nothing further.
        if (SpinEditmonth->Text().size() == 1) SpinEditmonth->SetText("0" + SpinEditmonth->Text());
    };
    AddColumn("colzcmc", "资产名称", 110, false);
    AddColumn("colggxh", "规格型号", 67, false);
    AddColumn("colyz", "原值", 84, true);
    AddColumn("colncljzj", "年初;累计折旧", 90, true);
    AddColumn("colyzjl", "月折旧率", 71, true);
    AddColumn("colbqzj", "本期折旧", 74, true);
    AddColumn("colbnljzj", "本年累计折旧", 135, true);
    AddColumn("colljzj", "累计折旧", 71, true);
    AddColumn("coljz", "净值", 70, true);
    AddColumn("collbdm", "类别代码", 11, false);
    // The rate column is made decimal here; its number of places comes from the session in
    // FormShow.
    StringGrid->GridCols().Items(StringGrid->ColumnIndexByName("colyzjl"))
        ->SetDataTypePro(common::dpDecimal);
    auto* label = new vcl::TLabel(this);
    label->SetParent(PanelTop);
    label->SetCaption("部门名称：");
    label->SetBounds(190, 48, 70, 18);
    ComboBoxBM = new vcl::TComboBox(this);
    ComboBoxBM->SetName("ComboBoxBM");
    ComboBoxBM->SetParent(PanelTop);
    ComboBoxBM->SetBounds(260, 44, 180, 24);
    ComboBoxBM->SetStyle(vcl::csDropDownList);
    // A choice in the box loads at once. The radio group gets no such handler, so switching it
    // counts from the next refresh.
    ComboBoxBM->OnChange = [this](vcl::TObject*) { RefreshClick(); };
    RadioGroupBM = new vcl::TRadioGroup(this);
    RadioGroupBM->SetName("RadioGroupBM");
    RadioGroupBM->SetParent(PanelTop);
    RadioGroupBM->SetBounds(456, 34, 200, 38);
    RadioGroupBM->SetColumns(2);
    RadioGroupBM->Items().Add("使用部门");
    RadioGroupBM->Items().Add("所属部门");
    RadioGroupBM->SetItemIndex(0);
    FormPrint->OtherItems().Add().SetComponent(label);
    FormPrint->OtherItems().Add().SetComponent(ComboBoxBM);
    // The find and the switch of the menu do nothing here.
    NExec_Find->OnClick = nullptr;
    SpeedItemFind->OnClick = nullptr;
    SpeedItemFind->SetEnabled(true);
    NPop_Find->OnClick = nullptr;
    auto* unfunded = common::AddMenuItem(this, NExec, "NExec_Unfunded", " 包括未提折旧资产", "",
                                         nullptr);
    unfunded->SetVisible(false);
    auto* show = common::AddMenuItem(this, NExec, "NExec_Show", " 部门显示", "", nullptr);
    // The shared group index makes the three items exclude one another. The handler is set after
    // the item is created because it has to capture the item that AddMenuItem returns.
    auto radio = [this, show](const char* name, const char* caption) {
        vcl::TMenuItem* item = common::AddMenuItem(this, show, name, caption, "", nullptr);
        item->SetRadioItem(true);
        item->SetGroupIndex(1);
        item->OnClick = [this, item](vcl::TObject*) { ShowDepartments(item); };
        return item;
    };
    NShowAll = radio("NShowAll", "所有部门");
    NShowFirstLevel = radio("NShowFirstLevel", "一级部门");
    NShowDetail = radio("NShowDetail", "明细部门");
    NShowAll->SetChecked(true);
    StringGrid->SetFixedCols(0);
}

void TFormZJMXB2::FormShow() {
    const std::string& date = Session().GszBusinessDate;
    // A business date beginning "202403" gives the year "2024" and the month "03".
    SpinEditYear->SetText(date.substr(0, 4));
    SpinEditmonth->SetText(date.substr(4, 2));
    TSessionCards cards;
    // The departments have to be loaded before FillDepartmentBox, which builds its items from
    // departments_.
    departments_ = LoadAccrualDepartments(cards.Database(), Session().GszCompanyCode);
    FillDepartmentBox();
    categories_ = LoadCodeList(cards.Database(), CategoryListSql(Session().GszCompanyCode));
    StringGrid->GridCols().Items(StringGrid->ColumnIndexByName("colyzjl"))
        ->SetDataDec(Session().FiMonthRateDecimals);
    StringGrid->HideColumn("collbdm");
    ArrangePage();
}

void TFormZJMXB2::FillDepartmentBox() {
    const vcl::TNotifyEvent change = ComboBoxBM->OnChange;
    // The handler is detached while the items are rebuilt, so that no refresh starts from a
    // half-filled box; it is put back at the end.
    ComboBoxBM->OnChange = nullptr;
    ComboBoxBM->Items().Clear();
    // This entry must stay first: RefreshClick takes index 0 to mean no restriction by department.
    ComboBoxBM->Items().Add("所有部门");
    const TDepartmentShow show = NShowFirstLevel->Checked() ? TDepartmentShow::FirstLevel
                                 : NShowDetail->Checked()   ? TDepartmentShow::Detail
                                                            : TDepartmentShow::All;
    for (const std::string& item : DepartmentBoxItems(departments_, show, Session().GszDeptCodeRule))
        ComboBoxBM->Items().Add(item);
    // Nothing is chosen after a refill, so a refresh shows no rows until the user picks an entry.
    ComboBoxBM->SetItemIndex(-1);
    ComboBoxBM->OnChange = change;
}

void TFormZJMXB2::ShowDepartments(vcl::TMenuItem* item) {
    // The check mark has to be set first, since FillDepartmentBox reads the items' checked states.
    // The grid keeps its rows here.
    item->SetChecked(true);
    FillDepartmentBox();
}

void TFormZJMXB2::RefreshClick() {
    if (!CheckHeaderPeriod()) return;
    const int index = ComboBoxBM->ItemIndex();
    // An empty code alone is ambiguous: it stands for all departments at index 0 and for no choice
    // at -1. The index is therefore tested again before loading.
    const std::string code =
        index == 0 ? std::string() : SplitCodeName(ComboBoxBM->Text()).code;
    // The second radio button selects by the owning department, the first by the using one.
    const char* column = RadioGroupBM->ItemIndex() == 1 ? "bmdm" : "sybmdm";
    vcl::Screen->SetCursor(vcl::crHourGlass);
    // The destructor restores the cursor on every way out, including the early return below and
    // exceptions that are not caught here.
    struct TRestore {
        ~TRestore() { vcl::Screen->SetCursor(vcl::crDefault); }
    } restore;
    // Starts with the columns and no rows, so skipping the load still empties the grid through
    // FillGrid.
    TReportRows rows({std::begin(AccrualDetail2Columns), std::end(AccrualDetail2Columns)});
    try {
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        // Nothing chosen in the box: the grid stays empty.
        if (index == 0 || !code.empty())
            rows = LoadAccrualDetail2Rows(procedures, Session().GszCompanyCode,
                                          HeaderYear() + HeaderMonth(), categories_, column, code);
    } catch (const base::EDatabaseError&) {
        vcl::MessageDlg("不能连接数据库，请检查或与系统管理员联系", vcl::mtWarning, {vcl::mbYes});
        // Returning before FillGrid leaves the rows of the previous refresh on screen.
        return;
    }
    FillGrid(rows);
}

void OpenDepreciationDetailReport2() {
    auto* form = dynamic_cast<TFormZJMXB2*>(FindReportWindow("FormZJMXB2"));
    // A window already open is only brought forward and keeps its period, department and rows;
    // FormShow runs just for a new one, as it would reset them.
    if (form) {
        BringReport(*form);
        return;
    }
    form = new TFormZJMXB2(vcl::Application->MainForm());
    BringReport(*form);
    form->FormShow();
}

}  // namespace assetdesk
