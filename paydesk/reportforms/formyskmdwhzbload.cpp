/*
 * Collects the year, run span, budget subjects and departments for the budget-subject summary.
 * FormShow loads the company's codes into subjects_ and departments_ and fills both lists from
 * them; the same two vectors later give names to codes added through the picker. The page buttons
 * edit the lists, and BitBtnOkClick reads the codes back from the rows, so the list views hold the
 * actual selection. The opening function checks the user's right, runs the dialog modally and
 * hands it to the report after OK.
 */
#include "paydesk/reportforms/formyskmdwhzbload.h"

#include <memory>

#include "common/pickers/formlistselectdm.h"
#include "paydesk/reportforms/formbb_yskmdwhzb.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

// Returns the codes in row order. It depends on AddRow storing the code as the item's caption.
std::vector<std::string> ListedCodes(vcl::TListView& list) {
    std::vector<std::string> codes;
    for (int i = 0; i < list.Items().Count(); ++i) codes.push_back(list.Items().Item(i)->Caption());
    return codes;
}

// The caption fills the first column and the first subitem the second, matching the code and name
// columns that AddPage creates.
void AddRow(vcl::TListView& list, const std::string& code, const std::string& name) {
    vcl::TListItem* item = list.Items().Add();
    item->SetCaption(code);
    item->SubItems().Add(name);
}

}  // namespace

TyskmdwhzbloadForm::TyskmdwhzbloadForm(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("yskmdwhzbloadForm");
    SetCaption("预算科目单位汇总表");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poDesktopCenter);
    SetBounds(0, 0, 420, 420);
    SpinEditYear = vcl::Place<vcl::TSpinEdit>(this, this, "SpinEditYear", 16, 14, 70, 24);
    SpinEditYear->SetMinValue(1999);
    SpinEditYear->SetMaxValue(2090);
    vcl::PlaceFixedLabel(this, this, "LabelYear", 90, 18, 32, 18, "年第");
    SpinEditBeginMonth = vcl::Place<vcl::TSpinEdit>(this, this, "SpinEditBeginMonth", 124, 14, 50, 24);
    SpinEditBeginMonth->SetMinValue(1);
    SpinEditBeginMonth->SetMaxValue(12);
    vcl::PlaceFixedLabel(this, this, "LabelZhi", 178, 18, 32, 18, "次至");
    SpinEditEndMonth = vcl::Place<vcl::TSpinEdit>(this, this, "SpinEditEndMonth", 212, 14, 50, 24);
    SpinEditEndMonth->SetMinValue(1);
    SpinEditEndMonth->SetMaxValue(31);
    vcl::PlaceFixedLabel(this, this, "LabelCi", 266, 18, 16, 18, "次");
    // Either end of the span can break the order, so both boxes run the same check on a change.
    for (vcl::TSpinEdit* box : {SpinEditBeginMonth, SpinEditEndMonth})
        box->OnChange = [this](vcl::TObject*) { WarnRunOrder(); };
    PageControl1 = vcl::Place<vcl::TPageControl>(this, this, "PageControl1", 8, 48, 404, 270);
    AddPage(" 选择预算科目", "Subject", ListView1, "预算科目代码", "预算科目名称", "slFX4");
    AddPage("  选择部门 ", "Dept", ListView2, "部门代码", "部门名称", "slBM");
    CheckBoxShow = vcl::Place<vcl::TCheckBox>(this, this, "CheckBoxShow", 16, 326, 180, 20, "不显示金额为零的行");
    CheckBoxMX = vcl::Place<vcl::TCheckBox>(this, this, "CheckBoxMX", 220, 326, 100, 20, "明细级");
    BitBtnOk = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnOk", "确定(&O)", 110, 358, 88, 28,
                                            [this] { BitBtnOkClick(); });
    BitBtnOk->SetDefault(true);
    BitBtnCancel = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnCancel", "取消(&C)", 216, 358, 88, 28,
                                                [this] { SetModalResult(vcl::mrCancel); });
    BitBtnCancel->SetCancel(true);
    OnShow = [this](vcl::TObject*) { FormShow(); };
    DoCreate();
}

// Builds one tab with its list and three buttons. The list parameter is a reference to a member
// pointer, so ListView1 or ListView2 is set here. The kind is kept for the picker and for NameOf,
// where "slBM" selects the departments and any other value the subjects.
void TyskmdwhzbloadForm::AddPage(const std::string& caption, const std::string& name, vcl::TListView*& list,
                                 const std::string& codeTitle, const std::string& nameTitle,
                                 const std::string& kind) {
    auto* page = new vcl::TTabSheet(this);
    page->SetName("TabSheet" + name);
    page->SetPageControl(PageControl1);
    page->SetCaption(caption);
    list = vcl::Place<vcl::TListView>(this, page, ("ListView" + std::string(name == "Subject" ? "1" : "2")).c_str(),
                                      4, 4, 296, 230);
    list->SetViewStyle(vcl::vsReport);
    list->SetMultiSelect(true);
    list->SetReadOnly(true);
    list->SetRowSelect(true);
    list->Columns().Add()->SetCaption(codeTitle);
    list->Columns().Items(0)->SetWidth(100);
    list->Columns().Add()->SetCaption(nameTitle);
    list->Columns().Items(1)->SetWidth(200);
    // The button handlers outlive this call, so they capture a copy of the pointer.
    vcl::TListView* view = list;
    vcl::NewButton<vcl::TBitBtn>(this, page, ("BitBtnClear" + name).c_str(), "清空(&C)", 308, 10, 84, 26,
                                 [view] { view->Items().Clear(); });
    vcl::NewButton<vcl::TBitBtn>(this, page, ("BitBtnAdd" + name).c_str(), "增加(&A)", 308, 46, 84, 26,
                                 [this, view, kind] { AddCodes(*view, kind); });
    vcl::NewButton<vcl::TBitBtn>(this, page, ("BitBtnDelete" + name).c_str(), "删除(&D)", 308, 82, 84, 26, [view] {
        // Goes from the last row up because deleting shifts the rows below it. With rows 1 and 2
        // selected, an upward count would delete 1, move the old row 2 into its place and step
        // past it.
        for (int i = view->Items().Count() - 1; i >= 0; --i)
            if (view->Items().Item(i)->Selected()) view->Items().Delete(i);
    });
}

// Rebuilds the whole selection on showing: both runs are set to 1 and both lists are filled with
// the company's rows, whatever was picked before.
void TyskmdwhzbloadForm::FormShow() {
    const TPaySession& s = Session();
    SpinEditYear->SetText(s.gvYWRQ.substr(0, 4));
    SpinEditEndMonth->SetText("1");
    SpinEditBeginMonth->SetText("1");
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    // QuotedStr adds the quotes and doubles those inside the code, so the value can be joined into
    // both statements as one literal.
    const std::string company = base::QuotedStr(s.gvGSDM);
    // Emptied first, so a repeated showing does not append the same rows again and a failed load
    // does not leave old ones.
    subjects_.clear();
    departments_.clear();
    // The subjects are read before the departments, so an error in the second query keeps the
    // subjects already loaded. The lists below are filled with whatever was read; if one stays
    // empty, OK refuses it until codes are added.
    try {
        const data::DataPacket subjects =
            db.Select("select fzdm, fzmc from GL_FZXZL where lbdm='4' and gsdm=" + company + " order by fzdm");
        for (std::size_t r = 0; r < subjects.Rows.size(); ++r)
            subjects_.emplace_back(std::string(base::Trim(wages::PacketText(subjects, r, "fzdm"))),
                                   std::string(base::Trim(wages::PacketText(subjects, r, "fzmc"))));
        const data::DataPacket depts =
            db.Select("select bmdm, bmmc from PubBMXX where gsdm=" + company + " order by bmdm");
        for (std::size_t r = 0; r < depts.Rows.size(); ++r)
            departments_.emplace_back(std::string(base::Trim(wages::PacketText(depts, r, "bmdm"))),
                                      std::string(base::Trim(wages::PacketText(depts, r, "bmmc"))));
    } catch (const base::EDatabaseError&) {
        ShowMessageBox("打开数据表出错，请退出重试。", pmConfirmation);
    }
    ListView1->Items().Clear();
    for (const auto& [code, name] : subjects_) AddRow(*ListView1, code, name);
    ListView2->Items().Clear();
    for (const auto& [code, name] : departments_) AddRow(*ListView2, code, name);
}

// Searches the rows loaded by FormShow, not the database. A code that is not among them gets an
// empty name.
std::string TyskmdwhzbloadForm::NameOf(const std::string& kind, const std::string& code) const {
    for (const auto& [c, name] : kind == "slBM" ? departments_ : subjects_)
        if (c == code) return name;
    return {};
}

// Opens the picker for the given kind and appends its codes to the list. A picker that returns
// nothing leaves the list unchanged.
void TyskmdwhzbloadForm::AddCodes(vcl::TListView& list, const std::string& kind) {
    common::TPickerScope scope = common::GLPickerScope();
    // The picker's scope is narrowed to payroll and the session's company, the same company whose
    // rows FormShow loaded.
    scope.Payroll = true;
    scope.CompanyCode = Session().gvGSDM;
    const auto chosen = common::TFormListSelectDM::SelectFromCodeList(scope, kind, "", true, "", false, 0);
    if (!chosen) return;
    const std::vector<std::string> listed = ListedCodes(list);
    for (const std::string& picked : *chosen) {
        // Trimmed before the comparison because the loaded codes were trimmed too; with padding
        // left on, a listed code would look new and be added a second time.
        const std::string code(base::Trim(picked));
        if (std::find(listed.begin(), listed.end(), code) == listed.end()) AddRow(list, code, NameOf(kind, code));
    }
}

// Shows a warning and leaves both boxes as they are. An empty end box is passed over because atoi
// would read it as 0: with a start of 3, clearing the box to type a new number would already warn.
void TyskmdwhzbloadForm::WarnRunOrder() {
    const int first = std::atoi(std::string(base::Trim(SpinEditBeginMonth->Text())).c_str());
    const std::string end(base::Trim(SpinEditEndMonth->Text()));
    const int last = std::atoi(end.c_str());
    if (!end.empty() && last < first) ShowMessageBox("起始次数不能大于终止次数!", pmWarning);
}

// Each refusal returns before Conditions, PeriodCaption and the modal result are set, so the
// dialog stays open with its lists intact.
void TyskmdwhzbloadForm::BitBtnOkClick() {
    if (ListView1->Items().Count() == 0) {
        ShowMessageBox("请选择预算科目!", pmConfirmation);
        return;
    }
    if (ListView2->Items().Count() == 0) {
        ShowMessageBox("请选择部门!", pmConfirmation);
        return;
    }
    // A list too long for the procedure is refused, never widened to every code.
    const std::optional<std::string> subjects = reports::CodeListParameter(ListedCodes(*ListView1));
    if (!subjects) {
        ShowMessageBox("选择的预算科目太多，一次最多汇总500个预算科目!", pmConfirmation);
        return;
    }
    const std::optional<std::string> departments = reports::CodeListParameter(ListedCodes(*ListView2));
    if (!departments) {
        ShowMessageBox("选择的部门太多，一次最多汇总500个部门!", pmConfirmation);
        return;
    }
    const std::string year(base::Trim(SpinEditYear->Text()));
    const std::string first(base::Trim(SpinEditBeginMonth->Text())), last(base::Trim(SpinEditEndMonth->Text()));
    // The values are matched to the structure by position, so their order has to follow its
    // fields. The year stays text while the runs become numbers.
    Conditions = {year, std::atoi(first.c_str()), std::atoi(last.c_str()), *subjects, *departments,
                  CheckBoxShow->Checked(), CheckBoxMX->Checked()};
    // Year 2024 with runs 1 and 3 gives "2024年第1次至3次".
    PeriodCaption = year + "年第" + first + "次至" + last + "次";
    SetModalResult(vcl::mrOk);
}

void OpenBudgetSubjectSummaryConditions() {
    if (!Session().Right(FunctionRightIndex("(工资)预算科目单位汇总表_查阅"))) {
        ShowMessageBox("你没有查阅数据表的权限 !", pmConfirmation);
        return;
    }
    // The dialog is owned by this pointer until the function ends, so it still exists while the
    // report is opened from it.
    std::unique_ptr<TyskmdwhzbloadForm, vcl::FreeDeleter> dialog(new TyskmdwhzbloadForm(vcl::Application->MainForm()));
    if (dialog->ShowModal() == vcl::mrOk) OpenBudgetSubjectSummary(*dialog);
}

}  // namespace paydesk
