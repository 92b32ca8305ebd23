/*
 * Runs the window that shows one asset's ledger over a range of months. A query comes from the
 * condition dialog or from the category detail ledger's current row, and both go through
 * ShowChoices, which copies it into the header, loads the rows and then the master data. After
 * that the header is the source: RefreshClick checks its controls, rebuilds Choices from them and
 * loads again. Each load opens its own database access and reports a database failure in a
 * message.
 */
#include "assetdesk/reports/forms/formgdzcywmxz.h"

#include <memory>
#include <vector>

#include "assetdesk/cards/periodchecks.h"
#include "assetdesk/closing/monthlink.h"
#include "common/controls/menuitems.h"
#include "assetdesk/session/sessioncards.h"
#include "assetdesk/reports/forms/formgdzcck.h"
#include "assetdesk/reports/forms/formgdzcflmxz.h"
#include "assetdesk/reports/forms/formselectywmxztj.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "common/controls/thstringgrid.h"
#include "common/print/engine/formprint.h"
#include "common/waitbox.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

namespace {

constexpr char Enter = 13;

// Trims, then pads a single character: " 3" gives "03", "12" stays "12", and an empty text stays
// empty.
std::string TwoDigits(std::string_view text) {
    std::string t(base::Trim(text));
    return t.size() == 1 ? "0" + t : t;
}

}  // namespace

TFormGdzcYwMxz::TFormGdzcYwMxz(vcl::TComponent* owner)
    : TFormReportBase(owner, {"FormGdzcYwMxz", "固定资产业务明细账", 10810, false, true}) {
    StringGrid->SetName("StringGridGdywmxz");
    const struct {
        const char *name, *caption;
        int width;
        bool money;
    } columns[] = {{"Colmonth", "年.月", 40, false},     {"Colday", "年.日", 40, false},
                   {"Colywdh", "业务单号", 60, false},    {"Colpzh", "凭证号", 50, false},
                   {"Colzy", "摘要", 90, false},          {"Colyzj", "原值.借", 80, true},
                   {"Colyzd", "原值.贷", 80, true},       {"Colyzy", "原值.余", 80, true},
                   {"ColLjzjj", "累计折旧.借", 80, true}, {"Colljzjd", "累计折旧.贷", 80, true},
                   {"Colljzjy", "累计折旧.余", 80, true}, {"Coljz", "净值", 80, true}};
    for (const auto& c : columns) AddColumn(c.name, c.caption, c.width, c.money);
    StringGrid->SetFixedCols(3);
    findMode_ = "YWMXZ";
    // Leaves room for two rows of master data under the period row: the lower one starts at 104
    // and is 18 high, so it ends at 122 of 130.
    PanelTop->SetHeight(130);
    // The period row: the card's code before the year, the end month after the start.
    std::vector<vcl::TComponent*> printed;  // the header's labels, in their order
    // Creates a label on the top panel and records it for the print-out. An empty name leaves the
    // label unnamed, as with the plain captions; the labels kept in members are named.
    auto label = [this, &printed](const char* name, const char* caption, int left, int top,
                                  int width) {
        auto* l = new vcl::TLabel(this);
        printed.push_back(l);
        if (*name) l->SetName(name);
        l->SetParent(PanelTop);
        l->SetCaption(caption);
        l->SetBounds(left, top, width, 18);
        return l;
    };
    label("", "资产代码：", 16, 48, 70);
    ComboEditgddm = new vcl::TComboEdit(this);
    ComboEditgddm->SetName("ComboEditgddm");
    ComboEditgddm->SetParent(PanelTop);
    ComboEditgddm->SetBounds(86, 44, 110, 24);
    ComboEditgddm->OnButtonClick = [](vcl::TObject*) { ShowAssetReferenceList(); };
    ComboEditgddm->OnEnter = [this](vcl::TObject*) { ComboEditgddm->SelectAll(); };
    ComboEditgddm->OnExit = [this](vcl::TObject*) { CheckAssetCode(); };
    ComboEditgddm->OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        if (key == Enter && CheckAssetCode()) SpinEditYear->SetFocus();
    };
    SpinEditYear->SetMinValue(1000);
    SpinEditYear->SetLeft(206);
    Labelyear->SetLeft(274);
    SpinEditmonth->SetName("SpinEditStartMonth");
    SpinEditmonth->SetLeft(294);
    label("", "至", 346, 48, 20);
    SpinEditendMonth = new vcl::TSpinEdit(this);
    SpinEditendMonth->SetName("SpinEditendMonth");
    SpinEditendMonth->SetParent(PanelTop);
    SpinEditendMonth->SetBounds(366, 44, 48, 24);
    SpinEditendMonth->SetMaxLength(2);
    SpinEditendMonth->SetMinValue(1);
    SpinEditendMonth->SetMaxValue(12);
    Labelmonth->SetLeft(418);
    Labelmonth->SetName("Label5");  // names compare without case: LabelMonth is the start of use
    // The card's master data.
    label("", "资产名称：", 16, 78, 70);
    Labelzcmc = label("Labelzcmc", "", 86, 78, 150);
    label("", "所属部门：", 240, 78, 70);
    Labelssbm = label("Labelssbm", "", 310, 78, 110);
    label("", "启用日期：", 424, 78, 70);
    LabelRq = label("LabelRq", "", 494, 78, 36);
    label("", "年", 530, 78, 16);
    LabelMonth = label("LabelMonth", "", 546, 78, 20);
    label("", "月", 566, 78, 16);
    LabelDay = label("LabelDay", "", 582, 78, 20);
    label("", "日", 602, 78, 16);
    LabelZK = label("LabelZK", "使用状况：", 640, 78, 70);
    Labelsyzk = label("Labelsyzk", "", 710, 78, 80);
    LabelFF = label("LabelFF", "折旧方法：", 16, 104, 70);
    Labelzjff = label("Labelzjff", "", 86, 104, 150);
    label("", "原值：", 240, 104, 44);
    Labelyz = label("Labelyz", "", 284, 104, 110);
    Labelcz = label("Labelcz", "净残值：", 424, 104, 56);
    Labelyjcz = label("Labelyjcz", "", 480, 104, 100);
    LabelZJ = label("LabelZJ", "累计折旧：", 640, 104, 70);
    LabelLjzj = label("LabelLjzj", "", 710, 104, 100);
    printed.insert(printed.end(), {ComboEditgddm, SpinEditendMonth});
    for (vcl::TComponent* c : printed) FormPrint->OtherItems().Add().SetComponent(c);
    // The pop-up's filter and restore stand disabled.
    for (const auto& [name, caption] : {std::pair{"NPop_Filter", "  筛选（&F）"},
                                        std::pair{"NPop_Restore", "  恢复（&U）"}})
        common::AddMenuItem(this, PopupMenuGrid->Items(), name, caption, "", nullptr)->SetEnabled(false);
    logRow_ = BeginOperationLog("查询固定资产业务明细帐。");
}

// The depreciation columns are hidden before the rows load, and the focus is set last, after any
// message the two loads may show.
void TFormGdzcYwMxz::ShowChoices(const TBusinessLedgerQuery& choices) {
    Choices = choices;
    ComboEditgddm->SetText(choices.assetCode);
    SpinEditYear->SetText(choices.year);
    SpinEditmonth->SetText(choices.startMonth);
    SpinEditendMonth->SetText(choices.endMonth);
    ArrangePage();
    HideDepreciationColumns();
    LoadBusinessDetailLedger(Choices);
    FillAssetHeader(Choices.company, Choices.assetCode);
    ComboEditgddm->SetFocus();
}

// Acts when the accounting kind, trimmed, is exactly "0". The four columns and six labels go
// together, so that the header doesn't show depreciation the grid leaves out.
void TFormGdzcYwMxz::HideDepreciationColumns() {
    if (std::string(base::Trim(Session().FszAccountingKind)) != "0") return;
    HideInAdministrative({"colljzjj", "colljzjd", "colljzjy", "coljz"});
    for (vcl::TLabel* l : {LabelFF, Labelzjff, LabelZJ, LabelLjzj, Labelcz, Labelyjcz})
        l->SetVisible(false);
}

// An empty code passes, so the box can be left without a card. An unknown code gets the focus
// back, selected for overtyping; a database failure also gives false but doesn't move the focus.
bool TFormGdzcYwMxz::CheckAssetCode() {
    const std::string code(base::Trim(ComboEditgddm->Text()));
    if (code.empty()) return true;
    try {
        TSessionCards cards;
        if (BusinessLedgerCardExists(cards.Database(), Session().GszCompanyCode, code)) return true;
    } catch (const base::EDatabaseError&) {
        vcl::MessageDlg("打开数据库失败！", vcl::mtError, {vcl::mbOK});
        return false;
    }
    vcl::MessageDlg("无此固定资产,请重新输入。", vcl::mtInformation, {vcl::mbOK});
    ComboEditgddm->SetFocus();
    ComboEditgddm->SelectAll();
    return false;
}

// Both checks come before Choices is touched, so a refused period or code leaves the last choices
// and the grid as they were. A text that isn't a number reaches the range check as 0.
void TFormGdzcYwMxz::RefreshClick() {
    TSessionCards cards;
    if (!CheckYearMonthRange(cards.Context(), base::StrToIntDef(HeaderYear(), 0),
                             base::StrToIntDef(HeaderMonth(), 0),
                             base::StrToIntDef(base::Trim(SpinEditendMonth->Text()), 0)))
        return;
    if (!CheckAssetCode()) return;
    Choices.company = Session().GszCompanyCode;
    Choices.assetCode = std::string(base::Trim(ComboEditgddm->Text()));
    Choices.year = HeaderYear();
    Choices.startMonth = HeaderMonth();
    Choices.endMonth = TwoDigits(SpinEditendMonth->Text());
    // Compares the months as numbers and exchanges them when they are reversed: start 09 and end
    // 03 go to the query as 03 to 09. The boxes in the header keep what was typed.
    if (base::StrToIntDef(Choices.endMonth, 0) < base::StrToIntDef(Choices.startMonth, 0))
        std::swap(Choices.startMonth, Choices.endMonth);
    FillAssetHeader(Choices.company, Choices.assetCode);
    LoadBusinessDetailLedger(Choices);
}

void TFormGdzcYwMxz::FillAssetHeader(const std::string& company, const std::string& code) {
    // Read completely before the first caption changes, so a failed read can't leave the header
    // with a mix of two cards.
    TAssetHeader h;
    try {
        TSessionCards cards;
        h = LoadAssetHeader(cards.Database(), company, code);
    } catch (const base::EDatabaseError&) {
        vcl::MessageDlg("打开数据库失败！", vcl::mtError, {vcl::mbOK});
        return;
    }
    if (!h.found) return;
    Labelzcmc->SetCaption(h.name);
    Labelssbm->SetCaption(h.department);
    LabelRq->SetCaption(h.year);
    LabelMonth->SetCaption(h.month);
    LabelDay->SetCaption(h.day);
    Labelsyzk->SetCaption(h.usage);
    Labelzjff->SetCaption(h.method);
    Labelyz->SetCaption(h.originalValue);
    Labelyjcz->SetCaption(h.salvage);
    LabelLjzj->SetCaption(h.depreciation);
}

void TFormGdzcYwMxz::LoadBusinessDetailLedger(const TBusinessLedgerQuery& query) {
    vcl::Screen->SetCursor(vcl::crHourGlass);
    // Runs on each way out, early returns and exceptions included, so that neither the wait box
    // nor the hourglass outlives the load.
    struct TRestore {
        ~TRestore() {
            common::HideWaitBox();
            vcl::Screen->SetCursor(vcl::crDefault);
        }
    } restore;
    // Empties the grid before the load can stop early; otherwise the previous query's rows would
    // remain under the new choices.
    FillGrid(TReportRows{});
    TReportRows rows;
    try {
        TMonthLink link("ProviderZJjs");
        TMonthContext c = link.Context();
        if (!BusinessLedgerHasLife(c.card.db, query)) {
            // The guard runs at the return, after the message has been closed, so the normal
            // cursor must be put back here for the message itself.
            vcl::Screen->SetCursor(vcl::crDefault);
            vcl::MessageDlg("选择期间内没有数据。", vcl::mtInformation, {vcl::mbOK});
            return;
        }
        common::ShowWaitBox(3, "正在装入数据，请稍候...");
        rows = LoadBusinessDetailRows(c.card.db, c.procedures, query);
    } catch (const base::EDatabaseError&) {
        common::HideWaitBox();
        vcl::MessageDlg("打开数据库失败！", vcl::mtError, {vcl::mbOK});
        return;
    }
    FillGrid(rows);
}

namespace {

TFormGdzcYwMxz& Window() {
    // The name must match the one given to the constructor, or a second window would be made at
    // each call.
    auto* form = dynamic_cast<TFormGdzcYwMxz*>(FindReportWindow("FormGdzcYwMxz"));
    if (!form) form = new TFormGdzcYwMxz(vcl::Application->MainForm());
    BringReport(*form);
    return *form;
}

}  // namespace

void OpenBusinessDetailLedger() {
    if (!ReportOpenChecks("(固资)业务明细帐_查询", "对不起,您没有查询固定资产业务明细帐的权限。"))
        return;
    std::unique_ptr<TFormSelectYwMxzTj, vcl::FreeDeleter> dialog(new TFormSelectYwMxzTj(nullptr));
    if (dialog->ShowModal() != vcl::mrOk) return;
    // The query is copied out so that the dialog can be freed before the ledger window opens and
    // loads.
    const TBusinessLedgerQuery choices = dialog->Query();
    dialog.reset();
    Window().ShowChoices(choices);
}

void ShowBusinessDetailLedger() {
    auto* ledger = dynamic_cast<TFormGdzcflmxz*>(FindReportWindow("FormGdzcflmxz"));
    if (!ledger) return;
    // The joined month is both start and end: a join from month 05 shows 05 to 05.
    Window().ShowChoices({Session().GszCompanyCode, ledger->JoinAssetCode, ledger->Choices.year,
                          ledger->JoinMonth, ledger->JoinMonth});
}

}  // namespace assetdesk
