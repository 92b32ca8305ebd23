/*
 * Shows one month's card details in a filterable grid whose columns come from the company's card
 * items. Opening builds the columns and sets the period but loads no rows; a refresh checks the
 * input, empties the grid, loads the rows and hides those with yz 0. BuildColumns keeps the
 * columns in columns_ and ShowCards needs them to turn query rows into grid data, so FormShow has
 * to come before a refresh. filterActive_ marks a condition set by the user and drives the undo
 * commands.
 */
#include "assetdesk/reports/forms/formgdzcmxylb.h"

#include "assetdesk/cardforms/codenameedits.h"
#include "assetdesk/register/formkpfb.h"
#include "assetdesk/reports/rows/carddetaillist.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sessioncards.h"
#include "common/controls/menuitems.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/print/engine/formprint.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormGDZCMXYLB::TFormGDZCMXYLB(vcl::TComponent* owner)
    : TFormGDZCMXYLB(owner, {"FormGdzcMxylb", "固定资产卡片明细一览表", 10051, true}, true) {}

TFormGDZCMXYLB::TFormGDZCMXYLB(vcl::TComponent* owner, const TSetup& setup, bool methodName)
    : TFormReportBase(owner, setup), methodName_(methodName) {
    DBGrid->SetName("THDBGridZZ");
    Filter->SetName("THFilterZZ");
    SpeedItemFind->SetVisible(false);
    NExec_Find->SetVisible(false);
    NPop_Find->SetVisible(false);
    // A minimum of 1000 keeps the year four digits long, as the load key is year and month joined:
    // "2024" and "12" make "202412".
    SpinEditYear->SetMinValue(1000);
    SpinEditYear->SetReadOnly(true);
    SpeedItemFilter = AddCommand("SpeedItemFilter", "筛选", [this] { Filter->Execute(); });
    SpeedItemUndo = AddCommand("SpeedItemUndo", "恢复", [this] { UndoClick(); });
    SpeedItem3 = AddCommand("SpeedItem3", "分布", [] { ShowCardDistribution(); });
    SpeedItem3->SetHint("卡片数量部门类别分布");
    NExec_Filter = common::AddMenuItem(this, NExec, "NExec_Fielter_option", " 筛选选项(&F)", "",
                                       [this](vcl::TObject*) {
                                           Filter->Execute();
                                           UpdateCommands();
                                       });
    NExec_Undo = common::AddMenuItem(this, NExec, "NExec_Fielter_Undo", " 恢复(&U)", "",
                                     [this](vcl::TObject*) { UndoClick(); });
    common::AddMenuItem(this, NExec, "N4", "-", "", nullptr);
    NExec_Unaudited = common::AddMenuItem(this, NExec, "NExec_Unaudited", " 包括未审核业务", "",
                                          [this](vcl::TObject*) {
                                              NExec_Unaudited->SetChecked(
                                                  !NExec_Unaudited->Checked());
                                          });
    NPop_Join = common::AddMenuItem(this, PopupMenuGrid->Items(), "NPop_Join", "  联查 (&J)", "",
                                    nullptr);
    NPop_Filter = common::AddMenuItem(this, PopupMenuGrid->Items(), "NPop_Filter", "  筛选(&F)",
                                      "", SpeedItemFilter);
    NPop_Undo = common::AddMenuItem(this, PopupMenuGrid->Items(), "NPop_Undo", "  恢复(&U)", "",
                                    [this](vcl::TObject*) { UndoClick(); });
    NPop_Refresh->SetCaption("  刷新 (&R)");
    ComboEditLb = AddHeaderCodeEdit("ComboEditLb", "类别：", 196, 'G');
    ComboEditBm = AddHeaderCodeEdit("ComboEditBm", "部门：", 426, 'B');
    // Above the period, clear of the title: the codes' edits fill the line below.
    CheckBoxXS = AddHeaderCheckBox("CheckBoxXS", "包含下属(部门,类别)的数据 ", 16);
    CheckBoxXS->SetBounds(16, 16, 220, 20);
    // The user's condition takes the place of the yz<>0 set by the load and is not added to it.
    // The flag becomes true here alone, so the load's own filter does not count as one to undo.
    Filter->OnFilter = [this](vcl::TObject*, const std::string& condition) {
        Rows.SetFiltered(false);
        Rows.SetFilter(condition);
        Rows.SetFiltered(true);
        filterActive_ = true;
    };
    DBGrid->SetHeaderHeight(50);
    DBGrid->SetDefaultRowHeight(18);
    SetWindowState(vcl::wsMaximized);
    UpdateCommands();
}

// Runs from FormShow and not from the constructor, where a call to the virtual MakeColumns would
// not reach a derived form's override. The lists are cleared before the columns are added because
// FormShow runs again on a reused window and would otherwise double them.
void TFormGDZCMXYLB::BuildColumns() {
    TQueryRows items;
    try {
        TSessionCards cards;
        items = cards.Database().Select(CardItemsSql(Session().GszCompanyCode));
    } catch (const base::EDatabaseError&) {
        vcl::MessageDlg("不能连接数据库，请检查或与系统管理员联系", vcl::mtWarning, {vcl::mbYes});
    }
    Filter->GridCols().Clear();
    Filter->GridItems().Clear();
    const std::vector<TCardItemColumn> columns = MakeColumns(items);
    columns_ = columns;
    for (const TCardItemColumn& c : columns) {
        const bool fixed = c.name == "gddm" || c.name == "gdmc";
        AddFilterColumn(c.name.c_str(), c.caption.c_str(), fixed && c.name == "gdmc" ? 80 : 60,
                        c.type == 'N', c.decimals);
        if (c.type == 'I') {
            Filter->GridCols().Items(Filter->GridCols().Count() - 1)->SetAlignment(vcl::taRightJustify);
            Filter->GridItems().Items(Filter->GridItems().Count() - 1)->SetAlignment(vcl::taRightJustify);
        }
        if (c.type == 'N') {
            Filter->GridCols().Items(Filter->GridCols().Count() - 1)->SetDataWidth(16);
            Filter->GridItems().Items(Filter->GridItems().Count() - 1)->SetDataWidth(16);
        }
    }
    Filter->BuildGridColumns();
}

std::vector<TCardItemColumn> TFormGDZCMXYLB::MakeColumns(const TQueryRows& items) const {
    // The kind is compared as a whole string, so without the trim "1 " would match neither case.
    // The method name is asked for only when the form was built with methodName_ and the kind is
    // "1".
    const std::string kind(base::Trim(Session().FszAccountingKind));
    return CardItemColumns(items, kind == "0", methodName_ && kind == "1",
                           Session().FiRateDecimals, Session().FiMonthRateDecimals);
}

void TFormGDZCMXYLB::FormShow() {
    ArrangePage();
    BuildColumns();
    ComboEditLb->SetFocus();
    // The date is cut by position: "20240315" gives the year 2024 and the month 03. The session's
    // date has to be set by now, since substr(4, 2) throws on a string shorter than four
    // characters.
    const std::string& date = Session().GszBusinessDate;
    SpinEditYear->SetText(date.substr(0, 4));
    SpinEditmonth->SetText(date.substr(4, 2));
}

void TFormGDZCMXYLB::RefreshClick() {
    if (base::Trim(ComboEditLb->Text()).empty() && base::Trim(ComboEditBm->Text()).empty()) {
        vcl::MessageDlg("请选择要查询的部门或类别", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    const int month = base::StrToIntDef(base::Trim(SpinEditmonth->Text()), 0);
    if (month < 1 || month > 12) {
        vcl::MessageDlg("请重新输入期间的月份", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    if (!CheckHeaderPeriod()) return;
    Fill(true);
}

void TFormGDZCMXYLB::Fill(bool checkCodes) {
    // The category is checked first, and if it fails the department is not checked. A failed check
    // returns before the grid is emptied, so the earlier list stays in view.
    if (checkCodes && (!CheckDeptCategoryEdit("LB", *ComboEditLb) ||
                       !CheckDeptCategoryEdit("BM", *ComboEditBm)))
        return;
    SetGridRows({});
    vcl::Screen->SetCursor(vcl::crHourGlass);
    // The destructor puts the cursor back however the fill ends, also when an exception other than
    // the database error caught in LoadList passes through.
    struct TRestore {
        ~TRestore() { vcl::Screen->SetCursor(vcl::crDefault); }
    } restore;
    filterActive_ = false;
    LoadList(HeaderYear() + HeaderMonth(), SplitCodeName(ComboEditLb->Text()).code,
             SplitCodeName(ComboEditBm->Text()).code, CheckBoxXS->Checked());
    UpdateCommands();
}

void TFormGDZCMXYLB::LoadList(const std::string& ym, const std::string& category,
                              const std::string& department, bool lower) {
    TCardDetailRows rows;
    // Both early returns below leave an empty grid, because Fill has already cleared it; no rows
    // of an earlier month stay under the new period.
    try {
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        rows = LoadCardDetailRows(procedures, Session().GszCompanyCode, ym, category, department,
                                  lower);
    } catch (const base::EDatabaseError&) {
        vcl::MessageDlg("打开数据库失败！", vcl::mtError, {vcl::mbOK});
        return;
    }
    if (rows.cards.Empty()) {
        vcl::MessageDlg("选择期间内没有数据。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    ShowCards(rows.cards);
    // A card with yz 0 drops out, while 1200 or -50 stays. The total row is filtered like a card,
    // so it shows as long as its own yz is not 0.
    Rows.SetFilter("yz<>0");
    Rows.SetFiltered(true);
}

void TFormGDZCMXYLB::ShowCards(const TQueryRows& cards) {
    data::DataPacket packet = QueryRowsPacket(cards, TextColumns(columns_, cards));
    const std::size_t code = cards.Column("gddm");
    // The last row is the total, and its code cell is overwritten with the caption. back() needs
    // at least one row, which LoadList ensures by returning early on an empty result.
    packet.Rows.back().Values[code] = data::Variant(std::string("  合计"));
    SetGridRows(packet);
}

void TFormGDZCMXYLB::UndoClick() {
    // All loaded rows show again, those with yz 0 among them; the next successful load sets the
    // yz<>0 filter anew.
    Rows.SetFiltered(false);
    filterActive_ = false;
    UpdateCommands();
}

void TFormGDZCMXYLB::UpdateCommands() {
    for (vcl::TSpeedItem* item : {SpeedItemPreview, SpeedItemPrint, SpeedItemFilter})
        item->SetEnabled(true);
    for (vcl::TMenuItem* item : {NFile_preview, NFile_print, NExec_Filter, NExec_Undo})
        item->SetEnabled(true);
    // These lines have to follow the loops: NExec_Undo is switched on there, and its final state
    // must come from filterActive_.
    SpeedItemUndo->SetEnabled(filterActive_);
    NExec_Undo->SetEnabled(filterActive_);
    NPop_Undo->SetEnabled(filterActive_);
}

void OpenCardDetailList() {
    auto* form = dynamic_cast<TFormGDZCMXYLB*>(FindReportWindow("FormGdzcMxylb"));
    if (!form) form = new TFormGDZCMXYLB(vcl::Application->MainForm());
    BringReport(*form);
    form->FormShow();
}

}  // namespace assetdesk
