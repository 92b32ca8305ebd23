/*
 * Shows a category's detail ledger over a range of months within one year and leads on to the
 * business ledger of the selected asset. The query lives in Choices: ShowChoices replaces it
 * whole, while the two refreshes change just its year and months before Load runs it. Company,
 * category, department and the unaudited choice thus carry over from one load to the next. The
 * window is reached either through the condition dialog or from an open general ledger, and both
 * ways reuse a window that is already open.
 */
#include "assetdesk/reports/forms/formgdzcflmxz.h"

#include <memory>

#include "assetdesk/cards/periodchecks.h"
#include "assetdesk/closing/monthlink.h"
#include "common/controls/menuitems.h"
#include "assetdesk/session/sessioncards.h"
#include "assetdesk/reports/forms/formfindflmxz.h"
#include "assetdesk/reports/forms/formgdzczz.h"
#include "assetdesk/reports/forms/formselectflmxztj.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/session.h"
#include "common/controls/thstringgrid.h"
#include "common/print/engine/formprint.h"
#include "platform/base/conversions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormGdzcflmxz::TFormGdzcflmxz(vcl::TComponent* owner)
    : TFormReportBase(owner, {"FormGdzcflmxz", "固定资产分类明细账", 10820, false, true}) {
    StringGrid->SetName("StringGridGdFlMxz");
    SpinEditYear->SetName("SpinEdityear");
    SpinEditmonth->SetName("SpinEditstartmonth");
    const struct {
        const char *name, *caption;
        int width;
        bool money;
    } columns[] = {{"Colmonth", "年.月", 40, false},     {"Colday", "年.日", 40, false},
                   {"ColZcdm", "资产代码", 70, false},    {"ColZcmc", "资产名称", 80, false},
                   {"Colywdh", "业务单号", 50, false},    {"Colpzh", "凭证号", 50, false},
                   {"Colzy", "摘要", 80, false},          {"Colyzj", "原值.借", 80, true},
                   {"Colyzd", "原值.贷", 80, true},       {"Colyzy", "原值.余", 80, true},
                   {"ColLjzjj", "累计折旧.借", 80, true}, {"ColljzjD", "累计折旧.贷", 80, true},
                   {"Colljzjy", "累计折旧.余", 80, true}, {"Coljz", "净值", 80, true}};
    // JoinClick finds the asset code and month by the column names set here, so ColZcdm and
    // Colmonth must stay the same in both places.
    for (const auto& c : columns) AddColumn(c.name, c.caption, c.width, c.money);
    StringGrid->SetFixedCols(2);
    auto* to = new vcl::TLabel(this);
    to->SetParent(PanelTop);
    to->SetCaption("至");
    to->SetBounds(186, 48, 20, 18);
    SpinEditendMonth = new vcl::TSpinEdit(this);
    SpinEditendMonth->SetName("SpinEditendMonth");
    SpinEditendMonth->SetParent(PanelTop);
    SpinEditendMonth->SetBounds(206, 44, 48, 24);
    SpinEditendMonth->SetMinValue(1);
    SpinEditendMonth->SetMaxValue(12);
    // The end month box runs from 206 to 254, so the month label moves to 258 to stand behind it.
    Labelmonth->SetLeft(258);
    FormPrint->OtherItems().Add().SetComponent(SpinEditendMonth);
    SpeedItemOption = AddCommand("SpeedItemOption", "联查", [this] { JoinClick(); });
    StringGrid->OnDblClick = [this](vcl::TObject*) { JoinClick(); };
    common::AddMenuItem(this, NExec, "NExec_Join", " 联查(&J)", "F7", SpeedItemOption);
    NExec_ywsh = common::AddMenuItem(this, NExec, "NExec_ywsh", " 包括未审核业务", "", nullptr);
    // The click flips the choice and its tick but loads nothing. The grid follows at the next
    // refresh, since both refreshes leave this field of Choices alone.
    NExec_ywsh->OnClick = [this](vcl::TObject*) {
        Choices.includeUnaudited = !Choices.includeUnaudited;
        NExec_ywsh->SetChecked(Choices.includeUnaudited);
    };
    // The menu's F5 takes the header's months as they stand.
    NExec_Refresh->OnClick = [this](vcl::TObject*) { MenuRefreshClick(); };
}

void TFormGdzcflmxz::FindClick() {
    FindCategoryLedgerRow(*StringGrid);
}

void TFormGdzcflmxz::MenuRefreshClick() {
    std::string to(base::Trim(SpinEditendMonth->Text()));
    // The end month is padded by hand: "3" becomes "03", "12" stays, and an empty text stays
    // empty.
    if (to.size() == 1) to = "0" + to;
    Choices.year = HeaderYear();
    Choices.startMonth = HeaderMonth();
    Choices.endMonth = to;
    Load();
}

void TFormGdzcflmxz::ShowChoices(const TCategoryLedgerQuery& choices) {
    Choices = choices;
    // The tick and the header edits are set from the same choices, so a later refresh, which reads
    // the header, starts from what was loaded.
    NExec_ywsh->SetChecked(choices.includeUnaudited);
    SpinEditYear->SetText(choices.year);
    SpinEditmonth->SetText(choices.startMonth);
    SpinEditendMonth->SetText(choices.endMonth);
    HideInAdministrative({"colljzjj", "colljzjd", "colljzjy", "coljz"});
    ArrangePage();
    Load();
}

void TFormGdzcflmxz::RefreshClick() {
    TSessionCards cards;
    std::string to(base::Trim(SpinEditendMonth->Text()));
    if (to.size() == 1) to = "0" + to;
    // The check works on numbers, with 0 for text that isn't one. It comes before Choices is
    // touched, so a refused range leaves the last query and its rows in place.
    if (!CheckYearMonthRange(cards.Context(), base::StrToIntDef(HeaderYear(), 0),
                             base::StrToIntDef(HeaderMonth(), 0), base::StrToIntDef(to, 0)))
        return;
    Choices.year = HeaderYear();
    Choices.startMonth = HeaderMonth();
    Choices.endMonth = to;
    Load();
}

void TFormGdzcflmxz::Load() {
    // The link has to stay in scope for the whole load, because the context taken from it supplies
    // the database and the procedures.
    TMonthLink link("ProviderZJjs");
    TMonthContext c = link.Context();
    const bool loaded = LoadGrid([&] {
        // With no card matching the choices, empty rows are returned at once and the detail query
        // isn't run.
        if (CountCategoryLedgerCards(c.card.db, Choices) < 1) return TReportRows{};
        return LoadCategoryDetailRows(c.card.db, c.procedures, Choices);
    });
    // The join command follows the outcome of the load. A double click on the grid isn't governed
    // by it and relies on the check in JoinClick.
    SpeedItemOption->SetEnabled(loaded);
}

void TFormGdzcflmxz::JoinClick() {
    // Both values are kept in public fields before the opener runs, as the call to it carries
    // neither of them. A row without an asset code is refused.
    JoinAssetCode = CurrentCell("ColZcdm");
    JoinMonth = CurrentCell("Colmonth");
    if (JoinAssetCode.empty()) {
        vcl::MessageDlg("联查固定资产业务明细帐前请先选择定某业务数据行", vcl::mtInformation,
                        {vcl::mbOK});
        return;
    }
    RunOpener("ShowBusinessDetailLedger", "固定资产业务明细账");
}

namespace {

// Finds the window by name or creates it under the main form, and raises it before any load. Both
// entry points go through here, so they share one window.
TFormGdzcflmxz& Window() {
    auto* form = dynamic_cast<TFormGdzcflmxz*>(FindReportWindow("FormGdzcflmxz"));
    if (!form) form = new TFormGdzcflmxz(vcl::Application->MainForm());
    BringReport(*form);
    return *form;
}

}  // namespace

void OpenCategoryDetailLedger(const std::string& key) {
    if (!ReportOpenChecks("(固资)分类明细帐_查询", "对不起,您没有查询固定资产分类明细帐的权限。", true))
        return;
    std::unique_ptr<TFormSelectFlMxzTj, vcl::FreeDeleter> dialog(new TFormSelectFlMxzTj(nullptr));
    // The key is set before the dialog is shown and read again afterwards. The ledger opens only
    // if the dialog ended with OK and its key is then FLMXZ.
    dialog->ReportKey = std::string(base::Trim(key));
    if (dialog->ShowModal() != vcl::mrOk || dialog->ReportKey != "FLMXZ") return;
    Window().ShowChoices(dialog->Query());
}

// The general ledger window supplies everything but the month, so nothing happens when it isn't
// open.
void ShowCategoryDetailLedger(const std::string& month) {
    auto* ledger = dynamic_cast<TFormGdzcZz*>(FindReportWindow("FormGdzcZz"));
    if (!ledger) return;
    // The fields are filled by position. The month serves as both start and end, so "05" gives a
    // range of that one month.
    Window().ShowChoices({Session().GszCompanyCode, ledger->YearText, month, month,
                          ledger->CategoryCode, ledger->DepartmentCode, ledger->IncludeUnaudited});
}

}  // namespace assetdesk
