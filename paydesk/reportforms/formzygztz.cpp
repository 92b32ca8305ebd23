/*
 * Shows one employee's wage items across the pay runs of a year, on top of the shared statistics
 * frame. OpenEmployeeLedger finds or creates the window and hands it the condition dialog, from
 * which ShowStep copies employee and year before it loads the saved items and refreshes. The item
 * list is shared state: it is loaded from an ini file, replaced and saved by the item chooser, and
 * read when the rows are built. The employee is looked up within the operator's report scope
 * before the conditions count as valid.
 */
#include "paydesk/reportforms/formzygztz.h"

#include <initializer_list>

#include "common/controls/gridlayout.h"
#include "common/print/records/printfolder.h"
#include "paydesk/reportforms/formselectgzx.h"
#include "paydesk/reportforms/formselectzy.h"
#include "paydesk/reportforms/formzygztztj.h"
#include "paydesk/reports/employeeledger.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "platform/base/exceptions.h"
#include "platform/base/inifile.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

// Serves as the window's title and as the key under which OpenEmployeeLedger looks for an open
// one.
constexpr const char* WindowCaption = "职员工资台账";

}  // namespace

TFormZyGzTz::TFormZyGzTz(vcl::TComponent* owner)
    : TFormStatisticsFrame(owner, "FormZyGzTz", WindowCaption, 10230),
      savedLayoutOption_(common::GblAutoSaveGridFormat) {
    // A global option, switched off while this window lives. Its old value was saved in the
    // initialiser list, before this line, and the destructor puts it back.
    common::GblAutoSaveGridFormat = false;
    AddLabel("LabelCode", "编码：", 8, 12);
    WEditbm = vcl::Place<vcl::TComboEdit>(this, PanelCondition, "WEditbm", 48, 8, 100, 24);
    AddLabel("LabelName", "姓名：", 156, 12);
    WEditXM = vcl::Place<vcl::TComboEdit>(this, PanelCondition, "WEditXM", 196, 8, 100, 24);
    WEditbm->OnButtonClick = [this](vcl::TObject*) { PickEmployee(false); };
    WEditXM->OnButtonClick = [this](vcl::TObject*) { PickEmployee(true); };
    for (vcl::TComboEdit* box : {WEditbm, WEditXM}) box->OnEnter = [box](vcl::TObject*) { box->SelectAll(); };
    LabelBM = AddLabel("LabelBM", "部门：", 304, 12);
    LabelLB = AddLabel("LabelLB", "类别：", 414, 12);
    SpinEdityear->SetLeft(620);
    vcl::TLabel& yearLabel = vcl::RequireTyped<vcl::TLabel>(*this, "LabelYear");
    yearLabel.SetCaption("年");
    yearLabel.SetLeft(688);
    // The ledger covers all runs of the year, so the frame's controls for a range of runs are
    // hidden.
    for (const char* name : {"Labeldao", "Labelci"}) vcl::RequireTyped<vcl::TLabel>(*this, name).SetVisible(false);
    SpinEditStartCs->SetVisible(false);
    SpinEditEndCs->SetVisible(false);
    // The printed heading repeats the employee, his department and type, and the year.
    for (vcl::TComponent* control : std::initializer_list<vcl::TComponent*>{
             &vcl::RequireTyped<vcl::TLabel>(*this, "LabelCode"), WEditbm,
             &vcl::RequireTyped<vcl::TLabel>(*this, "LabelName"), WEditXM, LabelBM, LabelLB, SpinEdityear, &yearLabel})
        FormPrintZB->OtherItems().Add().SetComponent(control);
    AddSpeedItem("SpeedItemXM", "项目", [this] { SpeedItemXMClick(); });
    vcl::NewMenuItem(this, &MenuItem("MExec"), "MExec_XM", " 项目(&M)", [this] { SpeedItemXMClick(); })
        ->SetShortCut(vcl::TextToShortCut("Ctrl+M"));
    vcl::NewMenuItem(this, PopupMenuZB->Items(), "MPop_XM", " 项目(&M)", [this] { SpeedItemXMClick(); });
    DoCreate();
}

TFormZyGzTz::~TFormZyGzTz() {
    common::GblAutoSaveGridFormat = savedLayoutOption_;
}

std::string TFormZyGzTz::ChoiceFile() const {
    // The name depends on the database, so each database has its own saved item choice.
    return reports::LedgerChoiceFileName(common::PrintFolder(), Session().gvDbName);
}

void TFormZyGzTz::ShowStep(const TFormZyGzTzTj& conditions) {
    WEditbm->SetText(base::Trimmed(conditions.WEditbm->Text()));
    WEditXM->SetText(base::Trimmed(conditions.WEditXM->Text()));
    // The limits are set before the text, because a spin box holds its value within them and the
    // old limits could reject the new year.
    SpinEdityear->SetMinValue(conditions.SpinEdityear->MinValue());
    SpinEdityear->SetMaxValue(conditions.SpinEdityear->MaxValue());
    // With a single year, such as 2023 to 2023, there is nothing to choose.
    SpinEdityear->SetEnabled(conditions.SpinEdityear->MinValue() != conditions.SpinEdityear->MaxValue());
    SpinEdityear->SetText(base::Trimmed(conditions.SpinEdityear->Text()));
    // Must come before the refresh, since BuildReport reads Items.
    LoadLedgerItems();
    RefreshReport();
    WEditbm->SetFocus();
    WEditbm->SelectAll();
}

void TFormZyGzTz::LoadLedgerItems() {
    const base::TIniFile ini(ChoiceFile());
    try {
        wages::TProviderPayrollDatabase db = reports::ReportDatabase();
        Items = reports::LedgerItems(db, StatisticsScope(),
                                     reports::ParseLedgerChoice(ini.ReadString("OPTIONS", "ZYGZTZSelect", "")));
    } catch (const base::Exception& e) {
        // After a failure the list is emptied, so no items from an earlier load are taken for the
        // saved choice.
        Items.clear();
        ShowMessageBox(std::string(reports::DatabaseTrouble) + e.what(), pmInformation);
    }
}

bool TFormZyGzTz::LookupEmployee(bool byCode) {
    const std::string code = base::Trimmed(WEditbm->Text());
    // A code decides whenever there is one; the name is used only when the code box is blank. The
    // search below is told which of the two it gets.
    const std::string text = byCode && !code.empty() ? code : code.empty() ? base::Trimmed(WEditXM->Text()) : code;
    std::optional<reports::TLedgerEmployee> found;
    if (text.empty()) {
        ShowMessageBox("对不起，请输入职员的信息。", pmInformation);
    } else {
        wages::TProviderPayrollDatabase db = reports::ReportDatabase();
        found = reports::FindLedgerEmployee(db, StatisticsScope(), !code.empty(), text);
        if (!found) ShowMessageBox("对不起，没有这样的职员或你无权查看该职员数据，请重新输入。", pmInformation);
    }
    // Boxes and labels are written from the result in either case, so a failed search blanks them
    // and no earlier employee's department or type stays on view.
    WEditbm->SetText(found ? found->Code : "");
    WEditXM->SetText(found ? found->Name : "");
    LabelBM->SetCaption("部门：" + (found ? found->Dept : std::string()));
    LabelLB->SetCaption("类别：" + (found ? found->Type : std::string()));
    return found.has_value();
}

bool TFormZyGzTz::CheckConditions() {
    // Stops at the first failure, so the year is not checked while the employee is still unknown.
    return LookupEmployee(true) && LookupEmployee(false) && reports::CheckReportYear(*SpinEdityear);
}

void TFormZyGzTz::BuildReport() {
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    const reports::TEmployeeLedger ledger = reports::EmployeeLedger(
        db, StatisticsScope(), base::Trimmed(WEditbm->Text()), base::Trimmed(SpinEdityear->Text()), Items);
    // The columns depend on the data: three runs give the item, CS1 to CS3, the total and the
    // average, six in all.
    std::vector<TStatColumn> columns{{"gzxm", "工资项目", false, 0, 120}};
    for (int run = 1; run <= ledger.Runs; ++run)
        columns.push_back({"CS" + std::to_string(run), "第" + std::to_string(run) + "次", true, 2, 80});
    columns.push_back({"ze", "总额", true, 2, 80});
    columns.push_back({"pjz", "平均值", true, 2, 80});
    if (ledger.Outcome != reports::TEmployeeLedger::Filled) {
        // The headings are shown without rows before the message appears, so the previous
        // employee's figures are gone while it is read.
        ShowRows(columns, {});
        ShowMessageBox(ledger.Outcome == reports::TEmployeeLedger::NoEmployee ? "该职员不存在或你没有权限查看其资料！"
                       : ledger.Outcome == reports::TEmployeeLedger::NoItems
                           ? "没有可列入台账的工资项，请用“项目”选择工资项。"
                           : "选择条件内没有数据.",
                       pmInformation);
        return;
    }
    std::vector<std::vector<std::string>> cells;
    for (const reports::TLedgerRow& row : ledger.Rows) {
        // The cells must follow the order of the columns above: item, runs, total, average.
        std::vector<std::string> line{row.Item};
        for (const base::Currency& value : row.Runs) line.push_back(AmountText(value));
        line.push_back(AmountText(row.Total));
        line.push_back(AmountText(row.Average));
        cells.push_back(std::move(line));
    }
    ShowRows(columns, cells);
}

void TFormZyGzTz::SpeedItemXMClick() {
    // A cancelled choice leaves both the items and the saved setting alone.
    if (SelectCategoryWageItems(Items) != vcl::mrOk || !WageItemChooser()) return;
    Items = reports::StatisticsItems(WageItemChooser()->ChosenItems);
    // The report is refreshed before the choice is saved, so a failed write costs only the saved
    // setting and the window still shows the new items.
    RefreshReport();
    base::TIniFile ini(ChoiceFile());
    try {
        ini.WriteString("OPTIONS", "ZYGZTZSelect", reports::SavedLedgerChoice(Items));
    } catch (const base::Exception& e) {
        ShowMessageBox(e.what(), pmError);
    }
}

void TFormZyGzTz::PickEmployee(bool byName) {
    // The picker works on a copy of the department, so a change made there reaches the label but
    // not DeptFilter.
    std::string code, name, type, dept = DeptFilter;
    SelectEmployee(code, name, type, dept);
    WEditbm->SetText(code);
    WEditXM->SetText(name);
    LabelLB->SetCaption("类别：" + type);
    LabelBM->SetCaption("部门：" + dept);
    (byName ? WEditXM : WEditbm)->SelectAll();
}

void OpenEmployeeLedger(const TFormZyGzTzTj& conditions) {
    common::TDeskHost host;
    host.MainForm = dynamic_cast<vcl::TForm*>(vcl::Application->MainForm());
    // Has to be asked before StatisticsWindow is called, which may create the window. Only a new
    // window takes the dialog's department.
    const bool open = host.MainForm && host.MainForm->FindMDIChild(WindowCaption);
    TFormZyGzTz& form = StatisticsWindow<TFormZyGzTz>(WindowCaption);
    if (!open) form.DeptFilter = conditions.PickedDept;
    form.ShowStep(conditions);
}

}  // namespace paydesk
