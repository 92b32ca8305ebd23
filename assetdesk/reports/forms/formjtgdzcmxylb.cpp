/*
 * Turns the card detail list into one for the companies of a group, with a company list in the
 * header and its own printed condition texts. A refresh demands a category or a department and a
 * valid month, renews the printed texts and starts the inherited Fill. LoadList translates the
 * chosen list item into company codes, queries their cards and passes the rows to ShowCards. The
 * company list and companies_ are filled together in the constructor and must keep the same order.
 */
#include "assetdesk/reports/forms/formjtgdzcmxylb.h"

#include "assetdesk/reports/rows/carddetaillist.h"
#include "assetdesk/reports/rows/groupdata.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sessioncards.h"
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

namespace {

// The text after the first blank, or the whole text without one.
std::string AfterBlank(const std::string& text) {
    // "001 Plant" gives "Plant"; "全部公司" has no blank and comes back whole.
    const std::size_t blank = text.find(' ');
    return blank == std::string::npos ? text : text.substr(blank + 1);
}

}  // namespace

TFormJTGDZCMXYLB::TFormJTGDZCMXYLB(vcl::TComponent* owner)
    : TFormGDZCMXYLB(owner,
                     {"FormJTGDZCMXYLB", "(集团)固定资产卡片明细一览表", 10800, true, true, true,
                      "查询固定资产总帐。"},
                     true) {
    LabelTitle->SetCaption("（集团）固定资产卡片明细一览表");
    CheckBoxXS->SetVisible(false);
    SpeedItem3->SetVisible(false);
    // No extended print output: its item and one of its separators go.
    N3->SetVisible(false);
    if (auto* separator = dynamic_cast<vcl::TMenuItem*>(FindComponent("N2")))
        separator->SetVisible(false);
    SpinEditYear->SetMinValue(0);
    SpeedItemFilter->OnClick = [this](vcl::TObject*) {
        Filter->Execute();
        UpdateCommands();
    };
    // The menu item takes a copy of the handler, so this must follow the assignment above.
    NPop_Filter->OnClick = SpeedItemFilter->OnClick;
    Label3 = AddHeaderLabel("Label3", "公司：", 656, 40);
    ComboBoxgs = new vcl::TComboBox(this);
    ComboBoxgs->SetName("ComboBoxgs");
    ComboBoxgs->SetParent(PanelTop);
    ComboBoxgs->SetStyle(vcl::csDropDownList);
    ComboBoxgs->SetBounds(696, 44, 180, 24);
    ComboBoxgs->Items().Add("全部公司");
    try {
        TSessionCards cards;
        // Both lists grow in step: companies_[0] belongs to list item 1, since item 0 is "全部公司".
        for (const TCodeName& c : LoadGroupCompanies(cards.Database())) {
            companies_.push_back(c.code);
            ComboBoxgs->Items().Add(c.code + " " + c.name);
        }
    } catch (const base::EDatabaseError&) {
        // Without the group's companies the list offers all of them alone, silently.
    }
    // An item must be selected before BuildPrintHeader, which already reads the text of the list.
    ComboBoxgs->SetItemIndex(0);
    BuildPrintHeader();
}

// Works in three steps: save the items that are not ptNormal, empty the collection and put the
// saved ones back, then add four texts whose pointers are kept for later updates.
void TFormJTGDZCMXYLB::BuildPrintHeader() {
    // The header keeps the items every report prints (print man, company, date, page, title);
    // the period, company and codes are printed as texts of their own.
    common::TOtherItems& items = FormPrint->OtherItems();
    struct TKept {
        common::TPDataType kind;
        std::string text;
        vcl::TComponent* bound;
    };
    // The values are copied out because Clear empties the collection they come from; the bound
    // component has to be set again on the new item.
    std::vector<TKept> kept;
    for (int i = 0; i < items.Count(); ++i)
        if (items.Items(i).DataType != common::ptNormal)
            kept.push_back({items.Items(i).DataType, items.Items(i).Text, items.Items(i).Component()});
    items.Clear();
    for (const TKept& k : kept) {
        common::TOtherItem& item = items.Add();
        item.DataType = k.kind;
        item.Text = k.text;
        if (k.bound) item.SetComponent(k.bound);
    }
    auto text = [&](int left, int top) {
        common::TOtherItem& item = items.Add();
        item.Left = left;
        item.Top = top;
        return &item;
    };
    // UpdatePrintHeader writes through these four pointers, so the items must not be cleared later
    // without building the header again. All four have to be set before the call below.
    printCompany_ = text(10, 97);
    printPeriod_ = text(170, 97);
    printCategory_ = text(320, 87);
    printDepartment_ = text(320, 105);
    UpdatePrintHeader();
}

// Takes the texts from the header's edits as they stand, so it must run again whenever the
// conditions change. Year 2024 and month 05 print as "期间：2024年05月"; for category and department
// the name is printed without its code.
void TFormJTGDZCMXYLB::UpdatePrintHeader() {
    printCompany_->Text = "公司：" + AfterBlank(ComboBoxgs->Text());
    printPeriod_->Text =
        "期间：" + SpinEditYear->Text() + "年" + SpinEditmonth->Text() + "月";
    printCategory_->Text = "类别：" + SplitCodeName(ComboEditLb->Text()).name;
    printDepartment_->Text = "部门：" + SplitCodeName(ComboEditBm->Text()).name;
}

std::vector<TCardItemColumn> TFormJTGDZCMXYLB::MakeColumns(const TQueryRows& items) const {
    return GroupCardItemColumns(items, Session().FiRateDecimals, Session().FiMonthRateDecimals);
}

void TFormJTGDZCMXYLB::RefreshClick() {
    // One of the two codes is enough; blanks alone count as empty.
    if (base::Trim(ComboEditLb->Text()).empty() && base::Trim(ComboEditBm->Text()).empty()) {
        vcl::MessageDlg("请选择要查询的部门或类别", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    // Text that is no number becomes 0 and is refused by the same range test as 13.
    const int month = base::StrToIntDef(base::Trim(SpinEditmonth->Text()), 0);
    if (month < 1 || month > 12) {
        vcl::MessageDlg("请重新输入期间的月份", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    // The printed texts are renewed ahead of the fill, and not for conditions refused above.
    UpdatePrintHeader();
    Fill(false);
}

void TFormJTGDZCMXYLB::LoadList(const std::string& ym, const std::string& category,
                                const std::string& department, bool) {
    // Item 0 and no selection (-1) both stand for all companies. Item 3 takes companies_[2], and
    // at() throws on an index beyond the list instead of reading past its end.
    const int chosen = ComboBoxgs->ItemIndex();
    const std::vector<std::string> companies =
        chosen <= 0 ? companies_
                    : std::vector<std::string>{companies_.at(static_cast<std::size_t>(chosen - 1))};
    TQueryRows cards;
    try {
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        cards = LoadGroupCardDetailRows(procedures, companies, ym, category, department);
    } catch (const base::EDatabaseError&) {
        // A failed query and an empty result both return before ShowCards, so this method puts no
        // new rows in the grid and the user gets a message instead.
        vcl::MessageDlg("打开数据库失败！", vcl::mtError, {vcl::mbOK});
        return;
    }
    if (cards.Empty()) {
        vcl::MessageDlg("选择期间内没有数据。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    ShowCards(cards);
}

void OpenGroupCardDetailList() {
    auto* form = dynamic_cast<TFormJTGDZCMXYLB*>(FindReportWindow("FormJTGDZCMXYLB"));
    if (!form) form = new TFormJTGDZCMXYLB(vcl::Application->MainForm());
    BringReport(*form);
    // FormShow is called for a window found open as well as for a new one, so both go through the
    // same preparation.
    form->FormShow();
}

}  // namespace assetdesk
