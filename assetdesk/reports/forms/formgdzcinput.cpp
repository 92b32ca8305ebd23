/*
 * Lists the cards entered in a month, narrowed by department and category, with a filter that
 * works on the rows already loaded. The kind given to the constructor supplies the names, the card
 * type and the message for an empty result, so one class serves more than one list. FormShow fills
 * the trees and header and then calls RefreshClick, which checks the header, queries and hands the
 * rows to the grid. The filter works without a new query: condition_ remembers its text, and
 * UpdateCommands derives the state of the commands from it and from the row count.
 */
#include "assetdesk/reports/forms/formgdzcinput.h"

#include "assetdesk/cardforms/codenameedits.h"
#include "assetdesk/cards/periodchecks.h"
#include "assetdesk/closing/deptcategorytree.h"
#include "assetdesk/reports/rows/cardinputlist.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sessioncards.h"
#include "common/controls/menuitems.h"
#include "common/controls/mwcombotree.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/print/engine/formprint.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormGDZCInput::TFormGDZCInput(vcl::TComponent* owner)
    : TFormGDZCInput(owner, {"FormGDZCInput", "固定资产原始卡片录入一览表", 10053, 'I',
                             "本期间没有增加原始卡片", 1}) {}

// The kind is kept because RefreshClick needs its type and its message later; the name, title and
// lowest year are used up here.
TFormGDZCInput::TFormGDZCInput(vcl::TComponent* owner, const TKind& kind)
    : TFormReportBase(owner, {kind.name, kind.title, kind.helpTopic, true}), kind_(kind) {
    DBGrid->SetName("THDBGridZJDJB");
    Filter->SetName("THFilterZJDjb");
    SpinEditYear->SetName("SEYear");
    SpinEditYear->SetMinValue(kind.lowestYear);
    SpinEditmonth->SetName("SEMonth");
    // The find of a row is not built: its commands stay hidden.
    SpeedItemFind->SetVisible(false);
    NExec_Find->SetVisible(false);
    NPop_Find->SetVisible(false);
    SpeedItemFilter = AddCommand("SpeedItemFilter", "筛选", [this] {
        Filter->Execute();
    });
    SpeedItemUndo = AddCommand("SpeedItemUndo", "恢复", [this] { Cancel(false); });
    NExec_Fielter_option = common::AddMenuItem(this, NExec, "NExec_Fielter_option",
                                               " 筛选选项(&F)", "Ctrl+F", [this](vcl::TObject*) {
                                                   Filter->Execute();
                                                   UpdateCommands();
                                               });
    NExec_Fielter_Undo = common::AddMenuItem(this, NExec, "NExec_Fielter_Undo", " 恢复(&U)", "",
                                             [this](vcl::TObject*) { Cancel(true); });
    NPOP_Filter = common::AddMenuItem(this, PopupMenuGrid->Items(), "NPOP_Filter", " 筛选(&F)", "",
                                      [this](vcl::TObject*) {
                                          Filter->Execute();
                                          UpdateCommands();
                                      });
    NPOP_Undo = common::AddMenuItem(this, PopupMenuGrid->Items(), "NPOP_Undo", " 恢复(&U)", "",
                                    [this](vcl::TObject*) { Cancel(true); });
    NPop_Refresh->SetCaption(" 刷新(&R)");
    // Filtering is switched off while the text changes and on again for a non-empty condition, so
    // an empty one shows every row. The commands aren't updated here, which is why the menu items
    // call UpdateCommands after Execute.
    Filter->OnFilter = [this](vcl::TObject*, const std::string& condition) {
        condition_ = condition;
        Rows.SetFiltered(false);
        Rows.SetFilter(condition);
        Rows.SetFiltered(!condition.empty());
    };
    // Builds a label with its tree box and adds both to the print form's items. The box starts 40
    // after the label and is 150 wide, so the department's ends at 386, before the category label
    // at 400.
    auto tree = [this](const char* name, const char* caption, int left) {
        auto* l = new vcl::TLabel(this);
        l->SetParent(PanelTop);
        l->SetCaption(caption);
        l->SetBounds(left, 48, 40, 18);
        auto* t = new common::TmwComboTree(this);
        t->SetName(name);
        t->SetParent(PanelTop);
        t->SetBounds(left + 40, 44, 150, 24);
        FormPrint->OtherItems().Add().SetComponent(l);
        FormPrint->OtherItems().Add().SetComponent(t);
        return t;
    };
    mwComboTreeDept = tree("mwComboTreeDept", "部门：", 196);
    mwComboTreeSort = tree("mwComboTreeSort", "类别：", 400);
    const int rate = Session().FiRateDecimals;
    const struct {
        const char* name;
        const char* caption;
        int width;
        bool money;
        int decimals;
    } columns[] = {{"gddm", "资产代码", 50, false, 0},   {"gdmc", "资产名称", 80, false, 0},
                   {"bmmc", "部门", 50, false, 0},       {"lbmc", "类别", 50, false, 0},
                   {"zjffmc", "折旧方法", 50, false, 0}, {"yz", "原值", 100, true, 2},
                   {"ljzj", "累计折旧", 100, true, 2},   {"jcz", "净残值", 100, true, 2},
                   {"jczl", "净残值率", 50, true, rate}, {"gzzl", "工作总量", 80, true, 2},
                   {"ljgzl", "累计工作量", 100, true, 2}, {"yjnx", "使用年限", 100, true, 0},
                   {"yyyf", "已计提月份", 50, true, 0},  {"zkmc", "使用状况", 50, false, 0}};
    // Accounting kind "0" leaves out the seven columns on depreciation, residual value and
    // workload. The other seven, among them original value and years of use, remain.
    const bool administrative = std::string(base::Trim(Session().FszAccountingKind)) == "0";
    for (const auto& c : columns) {
        const std::string name = c.name;
        if (administrative && (name == "ljzj" || name == "yyyf" || name == "ljgzl" ||
                               name == "gzzl" || name == "jcz" || name == "jczl" ||
                               name == "zjffmc"))
            continue;
        AddFilterColumn(c.name, c.caption, c.width, c.money, c.decimals);
        if (name == "jczl")
            for (common::TGridCols* cols : {&Filter->GridCols(), &Filter->GridItems()})
                cols->Items(cols->Count() - 1)->SetDataWidth(rate + 2);
    }
    // The grid's columns are built from the filter's, so every AddFilterColumn call has to come
    // before this.
    Filter->BuildGridColumns();
    DBGrid->SetHeaderHeight(24);
    DBGrid->SetDefaultRowHeight(18);
    // No rows are loaded yet, so this starts with the filter, undo and print commands disabled.
    UpdateCommands();
}

void TFormGDZCInput::FormShow() {
    FillDeptCategoryTree("BM", mwComboTreeDept->Items());
    FillDeptCategoryTree("LB", mwComboTreeSort->Items());
    // These two texts stand for no restriction. RefreshClick compares against the same literals,
    // so a change here must be made there too.
    mwComboTreeDept->SetText("所有部门");
    mwComboTreeSort->SetText("所有类别");
    const std::string& date = Session().GszBusinessDate;
    // The business date starts with year and month: "20240315" sets 2024 and 03.
    SpinEditYear->SetText(date.substr(0, 4));
    SpinEditmonth->SetText(date.substr(4, 2));
    ArrangePage();
    RefreshClick();
}

void TFormGDZCInput::RefreshClick() {
    // The root text holds no code and skips the check. Each failed check returns before anything
    // is changed, so the present rows and filter stay.
    if (mwComboTreeSort->Text() != "所有类别" && !CheckDeptCategoryTreeEdit("LB", *mwComboTreeSort))
        return;
    if (mwComboTreeDept->Text() != "所有部门" && !CheckDeptCategoryTreeEdit("BM", *mwComboTreeDept))
        return;
    if (!CheckHeaderPeriod()) return;
    condition_.clear();
    // Turns the root text into an empty code; from other text it keeps the code and drops the
    // name.
    auto code = [](const std::string& text, const char* root) {
        return text == root ? std::string() : SplitCodeName(text).code;
    };
    // The fields are filled by position. Year and month join into one period, such as "202403",
    // and the type tells original cards ('I') from new ones ('A').
    const TCardInputQuery query{Session().GszCompanyCode,
                                HeaderYear() + HeaderMonth(),
                                code(mwComboTreeSort->Text(), "所有类别"),
                                code(mwComboTreeDept->Text(), "所有部门"),
                                kind_.type,
                                Session().GszBusinessDate};
    vcl::Screen->SetCursor(vcl::crHourGlass);
    // Restores the cursor on every return below, including the one after a database error.
    struct TRestore {
        ~TRestore() { vcl::Screen->SetCursor(vcl::crDefault); }
    } restore;
    TQueryRows rows;
    try {
        TSessionCards cards;
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        rows = LoadCardInputRows(procedures, cards.Database(), query);
    } catch (const base::EDatabaseError&) {
        vcl::MessageDlg("打开数据库失败！", vcl::mtError, {vcl::mbOK});
        // Leaving here keeps the grid's former rows, as SetGridRows hasn't been reached.
        return;
    }
    SetGridRows(QueryRowsPacket(rows, {"gddm", "gdmc", "bmdm", "bmmc", "lbdm", "lbmc", "zkdm",
                                       "zkmc", "zjffmc"}));
    // The empty result has already replaced the old rows when this message appears.
    if (rows.Empty()) vcl::MessageDlg(kind_.nothing, vcl::mtInformation, {vcl::mbOK});
    UpdateCommands();
}

// Lifts the filter from the loaded rows without a query. With update false it stops there, and
// condition_ and the commands stay as they are; with true the remembered condition goes too and
// the undo commands are disabled.
void TFormGDZCInput::Cancel(bool update) {
    Rows.SetFiltered(false);
    Rows.SetFilter("");
    if (!update) return;
    condition_.clear();
    UpdateCommands();
}

void TFormGDZCInput::UpdateCommands() {
    const bool filtered = !condition_.empty();
    SpeedItemUndo->SetEnabled(filtered);
    NExec_Fielter_Undo->SetEnabled(filtered);
    NPOP_Undo->SetEnabled(filtered);
    // The dataset may not be open yet, as when the constructor calls this, so Active is tested
    // before the count is asked for.
    const bool rows = Rows.Active() && Rows.RecordCount() > 0;
    for (vcl::TSpeedItem* item : {SpeedItemFilter, SpeedItemPreview, SpeedItemPrint})
        item->SetEnabled(rows);
    for (vcl::TMenuItem* item : {NPOP_Filter, NExec_Fielter_option, NFile_preview, NFile_print})
        item->SetEnabled(rows);
}

void OpenOriginalCardInputList() {
    // The derived new card list would pass this cast too; it is the window name that tells the two
    // lists apart.
    auto* form = dynamic_cast<TFormGDZCInput*>(FindReportWindow("FormGDZCInput"));
    if (form) {
        BringReport(*form);
        return;
    }
    form = new TFormGDZCInput(vcl::Application->MainForm());
    BringReport(*form);
    // FormShow resets the trees and the period, so it runs for a new window and not for one that
    // is merely raised.
    form->FormShow();
}

}  // namespace assetdesk
