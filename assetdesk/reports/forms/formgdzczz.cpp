/*
 * Shows the asset general ledger of one year and leads from a month's row to the category detail
 * ledger. The year and the switch for unaudited business live in YearText and IncludeUnaudited,
 * from which Query builds the conditions. Three ways lead into Load: the opening through
 * ShowChoices, the refresh command, and Enter in the year box, which asks for month openings. Load
 * clears the grid, counts unless told not to, and fetches the rows. UpdateActions follows each
 * load and each filter change, so the commands match what the grid holds.
 */
#include "assetdesk/reports/forms/formgdzczz.h"

#include <memory>

#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/closing/monthlink.h"
#include "common/controls/menuitems.h"
#include "assetdesk/reports/forms/formgdzczztj.h"
#include "assetdesk/reports/forms/periodedits.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/session.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/waitbox.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"

namespace assetdesk {

namespace {

constexpr char Enter = 13;

// The values of a row follow the order of Fields, so a new column has to go into both lists at the
// same position. With no rows the packet still carries its fields, which Load uses to clear the
// grid.
data::DataPacket LedgerPacket(const std::vector<TLedgerRow>& rows) {
    data::DataPacket p;
    p.Fields = {{"bh", data::ftInteger},  {"month", data::ftString, 20}, {"yzj", data::ftFloat},
                {"yzd", data::ftFloat},   {"yzy", data::ftFloat},        {"ljzjj", data::ftFloat},
                {"ljzjd", data::ftFloat}, {"ljzjy", data::ftFloat},      {"jz", data::ftFloat}};
    for (const TLedgerRow& r : rows) {
        data::PacketRow row;
        row.Values = {r.bh, r.month, r.yzj, r.yzd, r.yzy, r.ljzjj, r.ljzjd, r.ljzjy, r.jz};
        p.Rows.push_back(std::move(row));
    }
    return p;
}

}  // namespace

TFormGdzcZz::TFormGdzcZz(vcl::TComponent* owner)
    : TFormReportBase(owner, {"FormGdzcZz", "固定资产总账", 10800, true, false, true}) {
    SpeedItemFind->SetVisible(false);
    NExec_Find->SetVisible(false);
    NPop_Find->SetVisible(false);
    SpeedItemjoin = AddCommand("SpeedItemjoin", "联查", [this] { JoinClick(); });
    // A filter may leave no row at all, so the commands are set again after it.
    SpeedItemFilter = AddCommand("SpeedItemFilter", "筛选", [this] {
        Filter->Execute();
        UpdateActions();
    });
    SpeedItemUndo = AddCommand("SpeedItemUndo", "恢复", [this] {
        Rows.SetFiltered(false);
        Rows.SetFilter("");
        UpdateActions();
    });
    common::AddMenuItem(this, NExec, "NExec_Join", " 联查(&J)", "F6", SpeedItemjoin);
    common::AddMenuItem(this, NExec, "NExec_Fielter_option", " 筛选选项(&F)", "Ctrl+F", SpeedItemFilter);
    common::AddMenuItem(this, NExec, "NExec_Fielter_Undo", " 恢复(&U)", "", SpeedItemUndo);
    NExec_shyw = common::AddMenuItem(this, NExec, "NExec_shyw", " 包括未审核业务", "", nullptr);
    // Flips the switch without loading; the rows on the screen change with the next refresh or
    // Enter.
    NExec_shyw->OnClick = [this](vcl::TObject*) {
        IncludeUnaudited = !IncludeUnaudited;
        NExec_shyw->SetChecked(IncludeUnaudited);
    };
    common::AddMenuItem(this, PopupMenuGrid->Items(), "Pop_jion", "  联查 (&J)", "", SpeedItemjoin);
    Filter->SetLeftCols(2);
    AddFilterColumn("month", "月份", 50, false);
    AddFilterColumn("yzj", "原值.借", 100, true);
    AddFilterColumn("yzd", "原值.贷", 100, true);
    AddFilterColumn("yzy", "原值.余", 100, true);
    AddFilterColumn("ljzjj", "累计折旧.借", 100, true);
    AddFilterColumn("ljzjd", "累计折旧.贷", 100, true);
    AddFilterColumn("ljzjy", "累计折旧.余", 100, true);
    AddFilterColumn("jz", "净值", 100, true);
    Filter->BuildGridColumns();
    // The month stays at the left, on the screen and on every printed page.
    DBGrid->SetFixedCols(DBGrid->IndicatorOffset() + 1);
    DBGrid->OnDblClick = [this](vcl::TObject*) { JoinClick(); };
    Labelyear->SetCaption("年度");
    BindYearKeys(*SpinEditYear);
    SpinEditYear->OnExit = [this](vcl::TObject*) { CheckYear(); };
    // Enter loads the variant with month openings, while the refresh command loads the one
    // without.
    SpinEditYear->OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        if (key == Enter) LoadWithMonthOpenings();
    };
    UpdateActions();
}

// Takes the year from YearText, not from the spin edit, so a year that failed its check never gets
// into a query.
TLedgerQuery TFormGdzcZz::Query() const {
    const TAssetSession& s = Session();
    return {s.GszCompanyCode, s.FszStartDate, s.GszBusinessDate, YearText, IncludeUnaudited};
}

// The limits are set before the text so that the year is put into a box that already has its
// range. With a start in 2022 and a business date in 2024 the range is 2022 to 2024; when both
// fall in one year there is nothing to choose and the box is disabled. The closing load skips the
// count.
void TFormGdzcZz::ShowChoices(const std::string& year, bool includeUnaudited) {
    YearText = year;
    IncludeUnaudited = includeUnaudited;
    NExec_shyw->SetChecked(includeUnaudited);
    const TAssetSession& s = Session();
    SpinEditYear->SetMinValue(base::StrToIntDef(s.FszStartDate.substr(0, 4), 0));
    SpinEditYear->SetMaxValue(base::StrToIntDef(s.GszBusinessDate.substr(0, 4), 0));
    SpinEditYear->SetEnabled(SpinEditYear->MinValue() != SpinEditYear->MaxValue());
    SpinEditYear->SetText(year);
    HideInAdministrative({"ljzjj", "ljzjd", "ljzjy", "jz"});
    ArrangePage();
    Load(false, true);
}

// Returns false with YearText unchanged, so the last accepted year stays in force. Leaving the
// year box runs this as well, without loading.
bool TFormGdzcZz::CheckYear() {
    const TAssetSession& s = Session();
    if (!CheckYearSpinEdit(s.GszBusinessDate, s.FszStartDate, *SpinEditYear)) return false;
    YearText = HeaderYear();
    return true;
}

void TFormGdzcZz::RefreshClick() {
    if (CheckYear()) Load(false, false);
}

void TFormGdzcZz::LoadWithMonthOpenings() {
    if (CheckYear()) Load(true, false);
}

void TFormGdzcZz::Load(bool withMonthOpenings, bool skipCount) {
    vcl::Screen->SetCursor(vcl::crHourGlass);
    // Runs on every return, after the grid has its final content, so the commands are set by the
    // rows actually loaded or by the empty grid.
    struct TRestore {
        TFormGdzcZz* form;
        ~TRestore() {
            common::HideWaitBox();
            vcl::Screen->SetCursor(vcl::crDefault);
            form->UpdateActions();
        }
    } restore{this};
    // Empties the grid first, so a count of zero or a failure leaves no rows of another year
    // behind.
    SetGridRows(LedgerPacket({}));
    TMonthLink link("ProviderZJjs");
    TMonthContext c = link.Context();
    TLedgerQuery query = Query();
    if (!skipCount) {
        // The show's load counts every card; the choice of the dialog governs the rest.
        if (!withMonthOpenings) query.includeUnaudited = true;
        int count = 0;
        try {
            count = CountLedgerCards(c.card.db, query);
        } catch (const base::EDatabaseError&) {
            vcl::MessageDlg("打开数据库失败！", vcl::mtError, {vcl::mbOK});
            Close();
            return;
        }
        if (count < 1) {
            vcl::MessageDlg("选择期间内没有数据。", vcl::mtInformation, {vcl::mbOK});
            return;
        }
        // Undoes the value forced for the count. With the switch off, a refresh counts unaudited
        // cards too but loads without them; Enter uses the switch for both.
        query.includeUnaudited = IncludeUnaudited;
    }
    common::ShowWaitBox(3, withMonthOpenings ? "正在装入数据，请稍候..."
                                             : "正在从数据库读取数据，请稍后！");
    std::vector<TLedgerRow> rows;
    try {
        // Both loaders give the same row type, so one packet and one grid layout serve either
        // variant.
        rows = withMonthOpenings ? LoadLedgerRowsWithMonthOpenings(c.card.db, c.procedures, query)
                                 : LoadLedgerRows(c.card.db, c.procedures, query);
    } catch (const base::EDatabaseError& failure) {
        // Any failure of the ledger with month openings, and the opening of the other, is the
        // connection's.
        common::HideWaitBox();
        if (withMonthOpenings || dynamic_cast<const EOpeningUnreadable*>(&failure))
            vcl::MessageDlg(NoDatabaseText, vcl::mtWarning, {vcl::mbYes});
        else
            vcl::MessageDlg("打开数据库失败！", vcl::mtError, {vcl::mbOK});
        return;
    }
    SetGridRows(LedgerPacket(rows));
    Rows.First();
}

// The undo command depends on the filter and not on the rows: a filter that hides every row
// disables the other commands but leaves undo, the way back to the list.
void TFormGdzcZz::UpdateActions() {
    const bool rows = Rows.Active() && !Rows.IsEmpty();
    for (vcl::TSpeedItem* item : {SpeedItemPreview, SpeedItemPrint, SpeedItemjoin, SpeedItemFilter})
        item->SetEnabled(rows);
    SpeedItemUndo->SetEnabled(Rows.Filtered());
}

void TFormGdzcZz::JoinClick() {
    if (!Rows.Active()) return;
    // LedgerJoinMonth yields an empty text for a row that cannot be joined, and the user is asked
    // to pick another. JoinMonth is set even then, so it reflects the last attempt.
    JoinMonth = LedgerJoinMonth(CurrentCell("month"));
    if (JoinMonth.empty()) {
        vcl::MessageDlg("联查固定资产分类明细帐前请先选定某业务数据行。", vcl::mtInformation,
                        {vcl::mbOK});
        return;
    }
    // The detail ledger is reached by its opener's name, with the month as argument, so this form
    // needs no header of that report.
    RunOpener("ShowCategoryDetailLedger", "固定资产分类明细账", JoinMonth);
}

void OpenAssetGeneralLedger() {
    if (!ReportOpenChecks("(固资)总帐_查询", "对不起,您没有查询固定资产总帐的权限。", true))
        return;
    std::unique_ptr<TFormGdzcZzTj, vcl::FreeDeleter> dialog(new TFormGdzcZzTj(nullptr));
    if (dialog->ShowModal() != vcl::mrOk) return;
    auto* form = dynamic_cast<TFormGdzcZz*>(FindReportWindow("FormGdzcZz"));
    if (!form) form = new TFormGdzcZz(vcl::Application->MainForm());
    BringReport(*form);
    // The dialog must live until here, because its year and switch are read directly from it.
    form->ShowChoices(dialog->Year, dialog->IncludeUnaudited);
}

}  // namespace assetdesk
