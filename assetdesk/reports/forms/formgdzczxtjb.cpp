/*
 * Lists written-off assets for a range of months in one year, within a category and a department.
 * The opener asks for the conditions in a modal dialog and hands them to ShowConditions, which
 * writes them into the header and calls RefreshClick. From then on the header is the source: each
 * refresh checks its texts, builds a new query from them and replaces the grid's rows. The filter
 * commands work on the loaded rows and leave the query alone.
 */
#include "assetdesk/reports/forms/formgdzczxtjb.h"

#include <memory>

#include "assetdesk/cardforms/codenameedits.h"
#include "assetdesk/cards/periodchecks.h"
#include "assetdesk/reports/forms/formgdzczxtjbtj.h"
#include "assetdesk/reports/rows/writeoffstatistics.h"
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

TFormGdzcZXTJB::TFormGdzcZXTJB(vcl::TComponent* owner)
    : TFormReportBase(owner, {"FormGdzcZXTJB", "固定资产注销情况统计表", 11000, true}) {
    DBGrid->SetName("THDBGridZZ");
    Filter->SetName("THFilterZZ");
    SpeedItemFind->SetVisible(false);
    NExec_Find->SetVisible(false);
    NPop_Find->SetVisible(false);
    // The same year limits as in the condition dialog, so a year accepted there fits into this
    // header too.
    SpinEditYear->SetMinValue(1000);
    SpinEditYear->SetMaxValue(4000);
    SpinEditmonth->SetName("SpinEditstarmonth");
    auto* to = new vcl::TLabel(this);
    to->SetParent(PanelTop);
    to->SetCaption("至");
    to->SetBounds(186, 48, 20, 18);
    SpinEditendmonth = new vcl::TSpinEdit(this);
    SpinEditendmonth->SetName("SpinEditendmonth");
    SpinEditendmonth->SetParent(PanelTop);
    SpinEditendmonth->SetBounds(206, 44, 48, 24);
    SpinEditendmonth->SetMaxLength(2);
    SpinEditendmonth->SetMinValue(1);
    SpinEditendmonth->SetMaxValue(12);
    Labelmonth->SetLeft(258);
    // The end month and its "至" are created here, not by the base, so they have to be registered
    // for printing here as well.
    FormPrint->OtherItems().Add().SetComponent(to);
    FormPrint->OtherItems().Add().SetComponent(SpinEditendmonth);
    ComboEditLbmc = AddHeaderCodeEdit("ComboEditLbmc", "类别：", 290, 'G');
    ComboEditBmmc = AddHeaderCodeEdit("ComboEditBmmc", "部门：", 520, 'B');
    SpeedItemFilter = AddCommand("SpeedItemFilter", "筛选", [this] { Filter->Execute(); });
    SpeedItemUndo = AddCommand("SpeedItemUndo", "恢复", [this] { UndoClick(); });
    // The row count is tested first because an empty list has no current row to take a code from;
    // the double click below does the same.
    SpeedItemCard = AddCommand("SpeedItemCard", "卡片", [this] {
        if (Rows.RecordCount() > 0) ShowCardOfRow("gddm");
    });
    SpeedItemCard->SetHint("显示卡片");
    common::AddMenuItem(this, NExec, "NExec_Filter", " 筛选(&F)", "", SpeedItemFilter);
    common::AddMenuItem(this, NExec, "NExec_Undo", " 恢复(&U)", "", SpeedItemUndo);
    common::AddMenuItem(this, PopupMenuGrid->Items(), "NPop_Filter", "  筛选(&F)", "",
                        SpeedItemFilter);
    common::AddMenuItem(this, PopupMenuGrid->Items(), "NPop_Undo", "  恢复(&U)", "",
                        SpeedItemUndo);
    NPop_Refresh->SetCaption("  刷新 (&R)");
    DBGrid->OnDblClick = [this](vcl::TObject*) {
        if (Rows.RecordCount() > 0) ShowCardOfRow("gddm");
    };
    AddFilterColumn("gddm", "固定资产代码", 90, false);
    AddFilterColumn("gdmc", "固定资产名称", 90, false);
    AddFilterColumn("kpbh", "卡片编号", 50, true, 0);
    AddFilterColumn("yz", "原值", 90, true);
    AddFilterColumn("ljzj", "累计折旧", 90, true);
    AddFilterColumn("jcz", "净残值", 90, true);
    AddFilterColumn("bdrq", "注销日期", 80, false);
    AddFilterColumn("bmyy", "注销原因 ", 80, false);
    AddFilterColumn("jsr", "注销人", 80, false);
    AddFilterColumn("sxr", "审核人", 50, false);
    Filter->BuildGridColumns();
}

// The header must be filled before the refresh at the end, which reads the controls and not the
// query passed in. The category and department arrive as bare codes, and RefreshClick takes the
// code out of the box's text again with SplitCodeName.
void TFormGdzcZXTJB::ShowConditions(const TIncreaseDecreaseQuery& query) {
    ArrangePage();
    ComboEditLbmc->SetText(query.category);
    ComboEditBmmc->SetText(query.department);
    SpinEditYear->SetText(query.year);
    SpinEditmonth->SetText(query.fromMonth);
    SpinEditendmonth->SetText(query.toMonth);
    // The administrative edition filters on no depreciation; the grid keeps its columns.
    if (std::string(base::Trim(Session().FszAccountingKind)) == "0")
        for (int i = Filter->GridItems().Count() - 1; i >= 0; --i) {
            // Runs backwards because a deletion moves the later items down. With ljzj at 4 and jcz
            // at 5, going upwards would delete 4, move jcz into its place and step on to 5,
            // leaving jcz in. The name is a reference into the item, so it is compared before the
            // deletion. On a reused window the items are already gone and the loop finds nothing.
            const std::string& name = Filter->GridItems().Items(i)->ColName();
            if (name == "ljzj" || name == "jcz") Filter->GridItems().Delete(i);
        }
    RefreshClick();
}

// The order is codes, then the range of months, then the query; a failed check returns with the
// list unchanged.
void TFormGdzcZXTJB::RefreshClick() {
    if (!CheckDeptCategoryEdit("BM", *ComboEditBmmc) || !CheckDeptCategoryEdit("LB", *ComboEditLbmc))
        return;
    std::string to(base::Trim(SpinEditendmonth->Text()));
    // A typed "3" becomes "03", the two-digit form the dialog also hands over; an empty text stays
    // empty and counts as 0 in the range check.
    if (to.size() == 1) to = "0" + to;
    {
        // The block ends this session object before the one for the list query is made.
        TSessionCards cards;
        if (!CheckYearMonthRange(cards.Context(), base::StrToIntDef(HeaderYear(), 0),
                                 base::StrToIntDef(HeaderMonth(), 0), base::StrToIntDef(to, 0)))
            return;
    }
    // The fields are filled by position and are texts, so two swapped values would still compile:
    // company, year, first month, last month, category, department.
    const TIncreaseDecreaseQuery query{Session().GszCompanyCode, HeaderYear(), HeaderMonth(), to,
                                       SplitCodeName(ComboEditLbmc->Text()).code,
                                       SplitCodeName(ComboEditBmmc->Text()).code};
    vcl::Screen->SetCursor(vcl::crHourGlass);
    struct TRestore {
        ~TRestore() { vcl::Screen->SetCursor(vcl::crDefault); }
    } restore;
    TQueryRows rows;
    try {
        TSessionCards cards;
        rows = cards.Database().Select(WriteOffListSql(query));
    } catch (const base::EDatabaseError&) {
        // Clears the rows of the previous conditions, which would otherwise stand under the new
        // header.
        SetGridRows({});
        vcl::MessageDlg("打开数据库失败！", vcl::mtError, {vcl::mbOK});
        return;
    }
    // Names the columns added to the filter as text, with the date among them; a new text column
    // has to be entered in both places.
    SetGridRows(QueryRowsPacket(rows, {"gddm", "gdmc", "bmyy", "bdrq", "jsr", "sxr"}));
    if (rows.Empty())
        vcl::MessageDlg("选择期间内没有已注销的固定资产", vcl::mtInformation, {vcl::mbOK});
}

// Shows the whole loaded list again without a query: filtering goes off, the text is emptied, and
// filtering comes back on with no condition.
void TFormGdzcZXTJB::UndoClick() {
    Rows.SetFiltered(false);
    Rows.SetFilter("");
    Rows.SetFiltered(true);
}

void OpenWriteOffStatistics() {
    if (!ReportOpenChecks("(固资)固定资产注销情况统计表",
                          "对不起,您没有查询固定资产注销情况统计表的权限。"))
        return;
    std::unique_ptr<TFormGdzcZXTjbTj, vcl::FreeDeleter> dialog(new TFormGdzcZXTjbTj(nullptr));
    if (dialog->ShowModal() != vcl::mrOk) return;
    // The conditions are copied out before the dialog is freed, and the dialog is gone before the
    // report window is created or brought forward.
    const TIncreaseDecreaseQuery query = dialog->Query();
    dialog.reset();
    auto* form = dynamic_cast<TFormGdzcZXTJB*>(FindReportWindow("FormGdzcZXTJB"));
    if (!form) form = new TFormGdzcZXTJB(vcl::Application->MainForm());
    BringReport(*form);
    form->ShowConditions(query);
}

}  // namespace assetdesk
