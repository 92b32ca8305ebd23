/*
 * Turns the header's two trees and asset box into query conditions and loads the matching cards
 * into a grid that can be filtered. Opening the window runs FormShow, which refills the trees,
 * empties the asset box and calls RefreshClick; the restore command calls the same refresh after
 * dropping the filter. RefreshClick counts first and fetches the list when the count is above
 * zero. The filter on Rows is shared state that a refresh carries over from the old list to the
 * new one.
 */
#include "assetdesk/reports/forms/formgdzczjtimetjb.h"

#include "assetdesk/cardforms/formselectgdzc.h"
#include "assetdesk/closing/deptcategorytree.h"
#include "common/controls/menuitems.h"
#include "assetdesk/session/sessioncards.h"
#include "assetdesk/reports/rows/depreciationtime.h"
#include "assetdesk/session/session.h"
#include "common/controls/mwcombotree.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/print/engine/formprint.h"
#include "common/waitbox.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormGdzcZJTimeTJB::TFormGdzcZJTimeTJB(vcl::TComponent* owner)
    : TFormReportBase(owner,
                      {"FormGdzcZJTimeTJB", "固定资产折旧时间统计表", 11001, true, false, false}) {
    DBGrid->SetName("THDBGridZZ");
    SpeedItemFind->SetVisible(false);
    NExec_Find->SetVisible(false);
    NPop_Find->SetVisible(false);
    SpeedItemFilter = AddCommand("SpeedItemFilter", "筛选", [this] { Filter->Execute(); });
    // The filter has to be dropped before the refresh, because RefreshClick saves the current
    // filter and puts it back after loading; in the other order the old filter would return.
    SpeedItemUndo = AddCommand("SpeedItemUndo", "恢复", [this] {
        Rows.SetFiltered(false);
        Rows.SetFilter("");
        RefreshClick();
    });
    SpeedItem2 = AddCommand("SpeedItem2", "卡片", [this] { ShowCardOfRow("gddm"); });
    SpeedItem2->SetHint("显示卡片");
    common::AddMenuItem(this, NExec, "NExec_Filter", " 筛选(&F)", "", SpeedItemFilter);
    common::AddMenuItem(this, NExec, "NExec_Undo", " 恢复(&U)", "", SpeedItemUndo);
    common::AddMenuItem(this, PopupMenuGrid->Items(), "NPop_Filter", "  筛选(&F)", "", SpeedItemFilter);
    common::AddMenuItem(this, PopupMenuGrid->Items(), "NPop_Undo", "  恢复(&U)", "", SpeedItemUndo);
    DBGrid->OnDblClick = [this](vcl::TObject*) { ShowCardOfRow("gddm"); };
    auto label = [this](const char* caption, int left) {
        auto* l = new vcl::TLabel(this);
        l->SetParent(PanelTop);
        l->SetCaption(caption);
        l->SetBounds(left, 48, 70, 18);
        return l;
    };
    // Makes a tree box that can be chosen from but not typed into, and registers it with FormPrint
    // so that the chosen category or department goes with the printed page.
    auto tree = [this](const char* name, int left) {
        auto* t = new common::TmwComboTree(this);
        t->SetName(name);
        t->SetParent(PanelTop);
        t->SetBounds(left, 44, 150, 24);
        t->SetReadOnly(true);
        FormPrint->OtherItems().Add().SetComponent(t);
        return t;
    };
    label("类别：", 16);
    mwComboTreeLB = tree("mwComboTreeLB", 56);
    label("部门：", 216);
    mwComboTreeBM = tree("mwComboTreeBM", 256);
    ComboEditgddm = AddHeaderCodeEdit("ComboEditgddm", "固定资产：", 416, 'G');
    // Set after AddHeaderCodeEdit so that this handler is the one in force: the button picks a
    // single asset through SelectAsset and puts the result into the box.
    ComboEditgddm->OnButtonClick = [this](vcl::TObject*) {
        std::string text;
        SelectAsset(text);
        ComboEditgddm->SetText(text);
    };
    LabelYear = label("", 16);
    LabelYear->SetName("LabelYear");
    LabelYear->SetBounds(16, 22, 160, 18);
    FormPrint->OtherItems().Add().SetComponent(LabelYear);
    AddFilterColumn("gddm", "固定资产代码", 90, false);
    AddFilterColumn("gdmc", "固定资产名称", 90, false);
    // The trailing 0 goes with the month counts, which are whole numbers; the amounts further down
    // leave that argument at its default. The columns have to be in the filter before
    // BuildGridColumns runs.
    AddFilterColumn("nx", "使用年限（月份）", 80, true, 0);
    AddFilterColumn("yyyf", "已计提月份", 80, true, 0);
    AddFilterColumn("sn", "剩余计提月份", 80, true, 0);
    AddFilterColumn("yz", "原值", 90, true);
    AddFilterColumn("ljzj", "累计折旧", 90, true);
    AddFilterColumn("jcz", "净残值", 90, true);
    Filter->BuildGridColumns();
    DBGrid->SetHeaderHeight(50);
    DBGrid->SetDefaultRowHeight(18);
}

// Runs at each opening, also for a window that already exists, so earlier choices are reset. The
// business date must start with year and month: "20240531" gives 2024 and 05, and a text shorter
// than four characters makes substr throw. The period is a caption and takes no part in the query.
void TFormGdzcZJTimeTJB::FormShow() {
    const std::string& date = Session().GszBusinessDate;
    LabelYear->SetCaption("期间:" + date.substr(0, 4) + "年" + date.substr(4, 2) + "月");
    FillDeptCategoryTree("BM", mwComboTreeBM->Items());
    FillDeptCategoryTree("LB", mwComboTreeLB->Items());
    mwComboTreeBM->SetText("所有部门");
    mwComboTreeLB->SetText("所有类别");
    ComboEditgddm->SetText("");
    ArrangePage();
    RefreshClick();
}

void TFormGdzcZJTimeTJB::RefreshClick() {
    const TDepreciationTimeChoice choice =
        DepreciationTimeChoice(mwComboTreeLB->Text(), mwComboTreeBM->Text(), ComboEditgddm->Text());
    // A text from which no code can be taken stops the refresh before the database is touched, and
    // the list on the screen stays.
    if (!choice.parsed) {
        vcl::MessageDlg(
            "固定资产\"" + ComboEditgddm->Text() + "\"中没有代码，请用参照选择固定资产。",
            vcl::mtInformation, {vcl::mbOK});
        return;
    }
    vcl::Screen->SetCursor(vcl::crHourGlass);
    // The destructor puts the cursor back and hides the wait box on every way out, including the
    // early return and an exception that the catch below does not take.
    struct TRestore {
        ~TRestore() {
            common::HideWaitBox();
            vcl::Screen->SetCursor(vcl::crDefault);
        }
    } restore;
    const std::string& company = Session().GszCompanyCode;
    try {
        TSessionCards cards;
        const TQueryRows count =
            cards.Database().Select(DepreciationTimeCountSql(company, choice.conditions));
        // Covers both a result without rows and a count of zero, so the wait box and the list
        // query are skipped when there is nothing to show.
        if (count.Empty() || CellNumber(count, 0, std::size_t{0}) == 0) {
            vcl::MessageDlg("选择期间内没有数据。", vcl::mtInformation, {vcl::mbOK});
            return;
        }
        common::ShowWaitBox(3, "正在装入数据，请稍候...");
        // Taken before SetGridRows replaces the data and put back after it, the text ahead of the
        // switch, so the user's filter outlives a refresh.
        const std::string filter = Rows.Filter();
        const bool filtered = Rows.Filtered();
        SetGridRows(QueryRowsPacket(
            cards.Database().Select(DepreciationTimeListSql(company, choice.conditions)),
            {"gddm", "gdmc"}));
        Rows.SetFilter(filter);
        Rows.SetFiltered(filtered);
    } catch (const base::EDatabaseError&) {
        // Hidden here already, because the destructor would run after the user has closed the
        // message and the wait box would stay up beside it.
        common::HideWaitBox();
        vcl::MessageDlg("打开数据库失败！", vcl::mtError, {vcl::mbOK});
    }
}

void OpenDepreciationTimeStatistics() {
    if (!ReportOpenChecks("(固资)固定资产计提时间统计表",
                          "对不起,您没有查询固定资产计提时间统计表的权限。"))
        return;
    // An open window is found by its name and reused; FormShow then resets and reloads it just as
    // it does a new one.
    auto* form = dynamic_cast<TFormGdzcZJTimeTJB*>(FindReportWindow("FormGdzcZJTimeTJB"));
    if (!form) form = new TFormGdzcZJTimeTJB(vcl::Application->MainForm());
    BringReport(*form);
    form->FormShow();
}

}  // namespace assetdesk
