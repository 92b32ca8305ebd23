/*
 * Shows the depreciation register of one month in a filtered data grid, narrowed by a department
 * and a category tree. RefreshClick validates the period and both trees, loads the rows, turns
 * them into a packet and binds it to the grid. The text in filter_ stands beside the filter of
 * Rows and decides whether 恢复 is enabled, while UpdateActions sets the buttons from both. F9 opens
 * the adjustment of the current row, limited to the business month, and an accepted change reloads
 * the register.
 */
#include "assetdesk/reports/forms/formzjdjb.h"

#include "assetdesk/closing/deptcategorytree.h"
#include "assetdesk/closing/formmodifybqzj.h"
#include "assetdesk/register/formkpfind.h"
#include "common/controls/menuitems.h"
#include "assetdesk/session/sessioncards.h"
#include "assetdesk/reports/rows/depreciationregister.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "common/controls/mwcombotree.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

namespace {

// The values go in by position, so their order must match the field list exactly. Fields without a
// grid column count too: kpbh is not displayed, yet AdjustCurrentRow reads it from the current
// row.
data::DataPacket RegisterPacket(const std::vector<TRegisterRow>& rows) {
    data::DataPacket p;
    p.Fields = {{"kpbh", data::ftInteger},     {"gddm", data::ftString, 40},
                {"gdmc", data::ftString, 50},  {"bmdm", data::ftString, 40},
                {"bmmc", data::ftString, 50},  {"lbdm", data::ftString, 40},
                {"lbmc", data::ftString, 50},  {"yz", data::ftFloat},
                {"jcz", data::ftFloat},        {"yzjl", data::ftFloat},
                {"yzj", data::ftFloat},        {"ljzj", data::ftFloat},
                {"ygzl", data::ftFloat},       {"Ljgzl", data::ftFloat}};
    for (const TRegisterRow& r : rows) {
        data::PacketRow row;
        row.Values = {r.kpbh, r.gddm, r.gdmc, r.bmdm, r.bmmc, r.lbdm, r.lbmc,
                      r.yz,   r.jcz,  r.yzjl, r.yzj,  r.ljzj, r.ygzl, r.ljgzl};
        p.Rows.push_back(std::move(row));
    }
    return p;
}

// The code of a tree's text "code name"; empty for its root or an empty text.
std::string TreeCode(const common::TmwComboTree& tree, const char* root) {
    const std::string text(base::Trim(tree.Text()));
    // `root` must be the very text that FormShow puts into the tree; otherwise the caption would
    // be split as if it were a code.
    if (text.empty() || text == root) return {};
    return SplitCodeName(text).code;
}

}  // namespace

TFormZjdjb::TFormZjdjb(vcl::TComponent* owner)
    : TFormReportBase(owner, {"FormZjdjb", "折旧登记簿", 10350, true, true, true}) {
    // The form must see keys before the focused control does, or F9 would not reach OnKeyDown
    // while the grid has the focus.
    SetKeyPreview(true);
    SpinEditYear->SetName("SEYear");
    SpinEditmonth->SetName("SEMonth");
    SpeedItemHelp->SetCaption("系统帮助");
    SpeedItemFilter = AddCommand("SpeedItemFilter", "筛选", [this] { Filter->Execute(); });
    SpeedItemUndo = AddCommand("SpeedItemUndo", "恢复", [this] {
        Rows.SetFilter("");
        Rows.SetFiltered(false);
        // UpdateActions looks only at filter_ for this button, so it is cleared together with the
        // filter of the rows.
        filter_.clear();
        UpdateActions();
    });
    common::AddMenuItem(this, NExec, "NExec_Fielter_option", " 筛选选项(&F)", "Ctrl+F", SpeedItemFilter);
    common::AddMenuItem(this, NExec, "NExec_Fielter_Undo", " 恢复(&U)", "", SpeedItemUndo);
    common::AddMenuItem(this, PopupMenuGrid->Items(), "NPOP_Filter", " 筛选(&F)", "", SpeedItemFilter);
    common::AddMenuItem(this, PopupMenuGrid->Items(), "NPOP_Undo", " 恢复(&U)", "", SpeedItemUndo);
    Filter->OnFilter = [this](vcl::TObject*, const std::string& condition) {
        filter_ = condition;
        // Filtering is switched off while the condition changes and comes back on only for a
        // condition that is not empty.
        Rows.SetFiltered(false);
        Rows.SetFilter(condition);
        Rows.SetFiltered(!condition.empty());
        UpdateActions();
    };
    auto label = [this](const char* caption, int left) {
        auto* l = new vcl::TLabel(this);
        l->SetParent(PanelTop);
        l->SetCaption(caption);
        l->SetBounds(left, 48, 44, 18);
    };
    auto tree = [this](const char* name, int left) {
        auto* t = new common::TmwComboTree(this);
        t->SetName(name);
        t->SetParent(PanelTop);
        t->SetBounds(left, 44, 170, 24);
        return t;
    };
    label("部门：", 190);
    mwComboTreeDept = tree("mwComboTreeDept", 234);
    label("类别：", 420);
    mwComboTreeSort = tree("mwComboTreeSort", 464);
    // The result is dropped here, so a wrong code does not hold the user in the edit; RefreshClick
    // checks both trees again before it loads.
    mwComboTreeDept->OnExit = [this](vcl::TObject*) { CheckTree(*mwComboTreeDept, "BM"); };
    mwComboTreeSort->OnExit = [this](vcl::TObject*) { CheckTree(*mwComboTreeSort, "LB"); };

    const int rateDecimals = Session().FiMonthRateDecimals;
    // The two left columns are the code and the name, so they must be added first, and this number
    // must agree with the 2 in SetFixedCols below.
    Filter->SetLeftCols(2);
    // The column names have to match the fields of RegisterPacket, Ljgzl included.
    AddFilterColumn("gddm", "资产代码", 50, false);
    AddFilterColumn("gdmc", "资产名称", 80, false);
    AddFilterColumn("yz", "计提原值", 100, true);
    AddFilterColumn("jcz", "净残值", 100, true);
    AddFilterColumn("yzjl", "折旧率", 60, true, rateDecimals);
    AddFilterColumn("yzj", "本期折旧", 100, true);
    AddFilterColumn("ljzj", "累计折旧", 100, true);
    AddFilterColumn("ygzl", "本期工作量", 80, true);
    AddFilterColumn("Ljgzl", "累计工作量", 100, true);
    Filter->BuildGridColumns();
    // The code and the name stay at the left, on the screen and on every printed page.
    DBGrid->SetFixedCols(DBGrid->IndicatorOffset() + 2);
    OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        if (key == vcl::VK_F9) AdjustCurrentRow();
    };
    OnShow = [this](vcl::TObject*) { FormShow(); };
    UpdateActions();
}

void TFormZjdjb::FormShow() {
    // The first fill runs once per window. Showing it again keeps the period, the trees and the
    // rows the user has chosen.
    if (shown_) return;
    shown_ = true;
    FillDeptCategoryTree("BM", mwComboTreeDept->Items());
    FillDeptCategoryTree("LB", mwComboTreeSort->Items());
    mwComboTreeDept->SetText("所有部门");
    mwComboTreeSort->SetText("所有类别");
    const std::string& date = Session().GszBusinessDate;
    SpinEditYear->SetText(date.substr(0, 4));
    SpinEditmonth->SetText(date.substr(4, 2));
    ArrangePage();
    RefreshClick();
}

// Turns a bare code into "code name" by a lookup. An empty text, the root caption and a text that
// already has a name pass without a query, so a name is not compared with its code. A failed query
// or an unknown code gives a message and false, and leaves the text as typed.
bool TFormZjdjb::CheckTree(common::TmwComboTree& tree, const char* kind) {
    const bool department = std::string(kind) == "BM";
    const std::string text(base::Trim(tree.Text()));
    if (text.empty() || text == (department ? "所有部门" : "所有类别")) return true;
    const TCodeName typed = SplitCodeName(text);
    if (!typed.name.empty()) return true;
    TCodeName found;
    try {
        TSessionCards cards;
        found = LookupCodeName(cards.Database(), Session().GszCompanyCode, kind, typed.code);
    } catch (const base::EDatabaseError& e) {
        vcl::MessageDlg("打开数据库失败！" + e.Message(), vcl::mtInformation, {vcl::mbOK});
        return false;
    }
    if (found.code.empty()) {
        vcl::MessageDlg(department ? "该部门不存在,请重新输入。" : "该资产类别不存在，请重新输入。",
                        vcl::mtInformation, {vcl::mbOK});
        return false;
    }
    tree.SetText(found.code + Spaces(1) + found.name);
    return true;
}

void TFormZjdjb::RefreshClick() {
    if (!CheckHeaderPeriod()) return;
    filter_.clear();
    // A refresh can start while a tree still has the focus, before its exit check has run, so both
    // are completed here.
    if (!CheckTree(*mwComboTreeDept, "BM") || !CheckTree(*mwComboTreeSort, "LB")) return;
    vcl::Screen->SetCursor(vcl::crHourGlass);
    // Runs on every return below, so the cursor and the buttons are right after a failure or an
    // empty result too.
    struct TRestore {
        TFormZjdjb* form;
        ~TRestore() {
            vcl::Screen->SetCursor(vcl::crDefault);
            form->UpdateActions();
        }
    } restore{this};
    std::vector<TRegisterRow> rows;
    try {
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        // The period is passed as one text: 2024 and 06 give 202406. The category code goes before
        // the department code.
        rows = LoadRegisterRows(procedures, Session().GszCompanyCode, HeaderYear() + HeaderMonth(),
                                TreeCode(*mwComboTreeSort, "所有类别"),
                                TreeCode(*mwComboTreeDept, "所有部门"));
    } catch (const base::EDatabaseError&) {
        vcl::MessageDlg("打开数据库失败！", vcl::mtError, {vcl::mbOK});
        return;
    }
    if (rows.empty()) {
        vcl::MessageDlg("选择期间内没有数据。", vcl::mtInformation, {vcl::mbOK});
        // Both this return and the failure above leave the rows of the previous load in the grid.
        return;
    }
    SetGridRows(RegisterPacket(rows));
    Rows.First();
}

void TFormZjdjb::UpdateActions() {
    SpeedItemUndo->SetEnabled(!filter_.empty());
    if (!Rows.Active()) {
        for (vcl::TSpeedItem* item : {SpeedItemFind, SpeedItemFilter, SpeedItemPreview, SpeedItemPrint})
            item->SetEnabled(false);
        return;
    }
    // An open but empty set leaves the four buttons as they were; only the undo button has been
    // updated by then.
    if (Rows.IsEmpty()) return;
    for (vcl::TSpeedItem* item : {SpeedItemFind, SpeedItemFilter, SpeedItemPreview, SpeedItemPrint})
        item->SetEnabled(true);
}

void TFormZjdjb::FindClick() {
    const std::string code = FindCard();
    if (code.empty() || !Rows.Active()) return;
    // The filter goes off before the search, because the card looked for may be one that it hides.
    Rows.SetFiltered(false);
    Rows.SetFilter("");
    Rows.Locate("gddm", data::Variant(code), {});
}

// Does nothing without rows, on the total row 合计, or when the header differs from the business
// month: with a business date of 20240615 only 2024 and 06 pass. The row is identified by kpbh,
// and the grid reloads only if the adjustment returns true.
void TFormZjdjb::AdjustCurrentRow() {
    if (!Rows.Active() || Rows.IsEmpty()) return;
    if (CurrentCell("gddm") == "合计" || HeaderMonth().empty()) return;
    const std::string& date = Session().GszBusinessDate;
    if (HeaderYear() != date.substr(0, 4) || HeaderMonth() != date.substr(4, 2)) return;
    TAdjustedRow row;
    row.kpbh = Rows.FieldByName("kpbh").AsInteger();
    row.bqzj = Rows.FieldByName("yzj").AsFloat();
    row.ljzj = Rows.FieldByName("ljzj").AsFloat();
    row.year = HeaderYear();
    if (OpenDepreciationAdjustment(row, CurrentCell("gdmc"))) SpeedItemFreshClick();
}

// The name searched for must equal the component name given in the constructor; that keeps a
// second call on the window already open instead of building another.
void OpenDepreciationRegister() {
    if (!ReportOpenChecks("(固资)折旧登记簿_查阅", "对不起,您没有查询折旧登记簿的权限。", true))
        return;
    vcl::TCustomForm* form = FindReportWindow("FormZjdjb");
    if (!form) form = new TFormZjdjb(vcl::Application->MainForm());
    BringReport(*form);
}

}  // namespace assetdesk
