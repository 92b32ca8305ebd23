/*
 * Builds the pay-run pivot from a grouping dialog and keeps one pivot window and its chart showing
 * the same data. OpenWagePivotTable runs rights check, dialog, statement and select in that order,
 * and hands the answer to ShowData, which fills the window's Cube for the pivot, the grid and an
 * open chart. The chart only points at that Cube, so closing the pivot frees the chart first.
 * Neither window is held in a variable: both are looked up by component name under the main form
 * at each use.
 */
#include "paydesk/reportforms/formtsb.h"

#include <memory>

#include "paydesk/reportforms/formsql.h"
#include "paydesk/reportforms/formtsfxt.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

// The main form owns both windows and is where they are searched for; it can be null, which the
// two lookups below answer with null.
vcl::TComponent* Home() {
    return vcl::Application->MainForm();
}

// The name must match the one set in the constructor, or an open window would not be found and a
// second one would be created.
TFormTSB* OpenPivot() {
    return Home() ? dynamic_cast<TFormTSB*>(Home()->FindComponent("FormTSB")) : nullptr;
}

TFormTSFXT* OpenChart() {
    return Home() ? dynamic_cast<TFormTSFXT*>(Home()->FindComponent("FormTSFXT")) : nullptr;
}

}  // namespace

TFormTSB::TFormTSB(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormTSB");
    SetCaption("工资透视分析表");
    SetBounds(40, 40, 760, 500);
    MainMenu1 = new vcl::TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    vcl::TMenuItem* file = vcl::NewMenuItem(this, MainMenu1->Items(), "MFile", "文件");
    vcl::NewMenuItem(this, file, "MFile_Preview", "打印预览", [this] { Print(true); });
    vcl::NewMenuItem(this, file, "MFile_Print", "打印", [this] { Print(false); });
    vcl::TMenuItem* edit = vcl::NewMenuItem(this, MainMenu1->Items(), "MEdit", "编辑");
    vcl::NewMenuItem(this, edit, "MEdit_Chart", "图形", [] { ShowWagePivotChart(); });
    SetMenu(MainMenu1);
    DecisionPivot1 = new common::TDecisionPivot(this);
    DecisionPivot1->SetName("DecisionPivot1");
    DecisionPivot1->SetParent(this);
    DecisionPivot1->SetAlign(vcl::alTop);
    // A new arrangement changes how the cube is laid out, not the wage rows, so nothing is read
    // from the database again.
    DecisionPivot1->OnChange = [this](vcl::TObject*) { Rearranged(); };
    DecisionGrid1 = new common::TDecisionGrid(this);
    DecisionGrid1->SetName("DecisionGrid1");
    DecisionGrid1->SetParent(this);
    DecisionGrid1->SetAlign(vcl::alClient);
    FormPrint1 = new common::TFormPrint(this);
    FormPrint1->SetName("FormPrint1");
    FormPrint1->SetGrid(DecisionGrid1);
    FormPrint1->OtherItems().Add().DataType = common::ptTitle;
    FormPrint1->OtherItems().Items(0).Text = "工资透视分析表";
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) {
        // The chart draws this window's cube: it goes first.
        if (TFormTSFXT* chart = OpenChart()) vcl::Free(chart);
        // Closing destroys the form instead of hiding it, so the next opening finds no window and
        // builds a new one.
        action = vcl::caFree;
    };
    DoCreate();
}

void TFormTSB::ShowData(const data::DataPacket& answer, const std::vector<reports::TPivotItem>& grouping,
                        const std::vector<reports::TPivotStatistic>& statistics) {
    // The cube is filled before the controls receive it, so they are never handed the previous
    // answer's contents. The chart is optional and is looked up afresh, as it may have been closed
    // since.
    reports::FillPivotCube(Cube, answer, grouping, statistics);
    DecisionPivot1->SetCube(&Cube);
    DecisionGrid1->SetCube(&Cube);
    if (TFormTSFXT* chart = OpenChart()) chart->ChartTXFX->SetCube(&Cube);
}

void TFormTSB::Rearranged() {
    DecisionGrid1->Refresh();
    if (TFormTSFXT* chart = OpenChart()) chart->ChartTXFX->Invalidate();
}

void TFormTSB::Print(bool preview) {
    // A cancelled page set-up ends both the preview and the print.
    if (!FormPrint1->PrintSetup()) return;
    if (preview)
        FormPrint1->Preview();
    else
        FormPrint1->Print();
}

void OpenWagePivotTable() {
    // The wage data shown: the right to view or to edit them.
    if (!Session().Right(FunctionRightIndex("(工资)工资数据_查阅")) &&
        !Session().Right(FunctionRightIndex("(工资)工资数据_编辑"))) {
        ShowMessageBox("对不起，您没有查阅工资数据的权限。", pmInformation);
        return;
    }
    const TPaySession& s = Session();
    const reports::TReportScope scope = reports::SessionReportScope();
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    // The deleter frees the dialog on every way out, including the early returns below.
    std::unique_ptr<TFormSQL, vcl::FreeDeleter> dialog(new TFormSQL(Home()));
    try {
        dialog->Offer(reports::PivotItems(db, scope, BuildRightsFilter("M", "gzdm")));
    } catch (const base::EDatabaseError&) {
        ShowMessageBox(reports::DatabaseTrouble, pmInformation);
        return;
    }
    if (dialog->ShowModal() != vcl::mrOk) return;
    // Both choices are taken from the dialog as local copies, since the statement and the cube
    // must be built from the same grouping and statistics.
    const std::vector<reports::TPivotItem> grouping = dialog->Grouping();
    const std::vector<reports::TPivotStatistic> statistics = dialog->Statistics();
    // No statement can come back for the choice; the user then sees the same message as for a
    // failed select, and no query is sent.
    const std::optional<std::string> sql = reports::PivotStatement(scope, s.gvFFND, s.gvJZCS, grouping, statistics);
    if (!sql) {
        ShowMessageBox(reports::DatabaseTrouble, pmInformation);
        return;
    }
    data::DataPacket answer;
    try {
        answer = db.Select(*sql);
    } catch (const base::EDatabaseError&) {
        ShowMessageBox(reports::DatabaseTrouble, pmInformation);
        return;
    }
    // The window is looked up only once the answer has arrived, so a cancel or a failure leaves an
    // open pivot with its earlier data.
    TFormTSB* pivot = OpenPivot();
    if (!pivot) pivot = new TFormTSB(Home());
    pivot->ShowData(answer, grouping, statistics);
    pivot->Show();
    pivot->BringToFront();
}

void ShowWagePivotChart() {
    TFormTSB* pivot = OpenPivot();
    if (!pivot) return;
    TFormTSFXT* chart = OpenChart();
    // The chart keeps using the pivot's own Cube through this pointer, which is why it can only be
    // opened while a pivot exists and must not outlive it.
    if (!chart) chart = new TFormTSFXT(Home(), &pivot->Cube);
    chart->Show();
    chart->BringToFront();
}

}  // namespace paydesk
