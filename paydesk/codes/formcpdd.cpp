/*
 * Moves a batch of employees into another department. The constructor loads the department tree
 * and the employee list into two client datasets, and a click in the tree only sets a filter on
 * the employee list. Leaving the target field turns the typed code into targetCode_ and
 * targetName_, with checked_ telling whether the code was accepted. The OK handler runs that check
 * again, gathers the keys of the selected rows, moves the employees one by one and then reads the
 * list afresh.
 */
#include "paydesk/codes/formcpdd.h"

#include "common/pickers/formselectbm.h"
#include "common/pickers/pickerscope.h"
#include "common/session/datamodulepubvexo.h"
#include "common/waitbox.h"
#include "paydesk/codes/codesdatabase.h"
#include "paydesk/codestables/departments.h"
#include "paydesk/codestables/employees.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/wages/payrolldatabase.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr const char* LoadFailed = "打开数据表出错，请重试。";
constexpr const char* SaveFailed = "保存数据出错！";

const std::string& Company() {
    return Session().gvGSDM;
}

// The text before the first blank, leading blanks removed.
std::string CodeOf(const std::string& text) {
    const std::string trimmed(base::TrimBlanks(text));
    // For "0102 Sales" this gives "0102". Without a blank, find returns npos and substr keeps the
    // whole text; a blank field gives an empty code.
    return trimmed.substr(0, trimmed.find(' '));
}

}  // namespace

TFormcpdd::TFormcpdd(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("Formcpdd");
    SetCaption("部门职员成批调动");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(760);
    SetClientHeight(460);
    data::TCustomRemoteServer* connection =
        TDataModuleClient::Instance().ClientDataSet1.RemoteServer();
    // Both datasets borrow the connection of the client data module and must be bound to their
    // providers before the selects further down can fill them.
    common::BindToProvider(ClientDataSetBMXX, connection, "DataSetProviderBmxx");
    common::BindToProvider(ClientDataSetGZZYXX, connection, "DataSetProviderZyxx");
    departments_.SetDataSet(&ClientDataSetBMXX);
    employees_.SetDataSet(&ClientDataSetGZZYXX);

    Label1 =
        vcl::Place<vcl::TLabel>(this, this, "Label1", 8, 8, 300, 18, "请选择成批调动的职员到部门");
    DBTreeBMXX = new common::TDBTree(this);
    DBTreeBMXX->SetName("DBTreeBMXX");
    DBTreeBMXX->SetParent(this);
    DBTreeBMXX->SetBounds(8, 32, 200, 380);
    DBTreeBMXX->SetReadOnly(true);
    DBTreeBMXX->SetRootName("所有部门");
    DBTreeBMXX->SetDataField("bmdm");
    DBTreeBMXX->SetFieldCodeName("bmmc");
    // Click and change share one handler, so moving through the tree with the keyboard filters
    // too. The handler works only from the current selection, so running it twice for one click
    // does no harm.
    DBTreeBMXX->OnClick = [this](vcl::TObject*) { DBTreeBMXXClick(); };
    DBTreeBMXX->OnChange = [this](vcl::TObject*, vcl::TTreeNode*) { DBTreeBMXXClick(); };

    THDBGridZYXX = new common::TTHDBGrid(this);
    THDBGridZYXX->SetName("THDBGridZYXX");
    THDBGridZYXX->SetParent(this);
    THDBGridZYXX->SetBounds(216, 32, 536, 340);
    THDBGridZYXX->SetReadOnly(true);
    // The options are read, extended and written back, so the grid's other options stay as they
    // were. Button1Click depends on multi-select for its list of chosen rows.
    common::TDBGridOptions options = THDBGridZYXX->Options();
    options << common::dgRowSelect << common::dgMultiSelect;
    THDBGridZYXX->SetOptions(options);
    THDBGridZYXX->SetHint("Ctrl+鼠标多选");
    THDBGridZYXX->SetShowHint(true);
    THDBGridZYXX->SetDataSource(&employees_);
    const std::pair<const char*, const char*> columns[] = {{"zydm", "职员代码"},
                                                           {"zyxm", "职员姓名"},
                                                           {"bmdm", "部门代码"},
                                                           {"bmmc", "部门名称"},
                                                           {"lbdm", "类别代码"},
                                                           {"lbmc", "类别名称"},
                                                           {"mz", "民族"},
                                                           {"gl", "工龄"},
                                                           {"xl", "学历"},
                                                           {"zw", "职务"},
                                                           {"zc", "职称"},
                                                           {"dzrq", "到职日期"},
                                                           {"jsff", "计税方法"},
                                                           {"gztf", "工资停发"},
                                                           {"grzh", "个人帐号"},
                                                           {"lxdm", "职员类型代码"},
                                                           {"lxmc", "职员类型名称"},
                                                           {"dfyhdm", "代发银行代码"},
                                                           {"dfyhmc", "代发银行名称"},
                                                           {"yskmdm", "预算科目代码"},
                                                           {"yskmmc", "预算科目名称"}};
    for (auto [field, title] : columns) {
        common::TColumn* column = THDBGridZYXX->Columns().Add();
        column->SetFieldName(field);
        column->Title().SetCaption(title);
        column->SetWidth(80);
    }

    vcl::Place<vcl::TLabel>(this, this, "Label2", 216, 388, 90, 18, "调入部门");
    SMaskEditBMDM = new common::TSMaskEdit(this);
    SMaskEditBMDM->SetName("SMaskEditBMDM");
    SMaskEditBMDM->SetParent(this);
    SMaskEditBMDM->SetBounds(290, 384, 220, 24);
    SMaskEditBMDM->OnButtonClick = [this](vcl::TObject*) {
        // The picker is narrowed to the payroll's company and its department code rule, and starts
        // from the text now in the field.
        common::TPickerScope scope = common::GLPickerScope();
        scope.Payroll = true;
        scope.CompanyCode = Session().gvGSDM;
        scope.DeptCodeRule = Session().gvBMBMFA;
        const std::string chosen =
            common::TFormSelectBM::SelectCode(scope, 'B', SMaskEditBMDM->Text(), false);
        // An empty answer leaves the typed text alone. A chosen one is only put in the field here;
        // SMaskEditBMDMExit looks it up later.
        if (!chosen.empty()) SMaskEditBMDM->SetText(chosen);
    };
    SMaskEditBMDM->OnExit = [this](vcl::TObject*) { SMaskEditBMDMExit(); };
    Button1 = vcl::Place<vcl::TButton>(this, this, "Button1", 560, 420, 88, 28, "确定[&O]");
    Button1->OnClick = [this](vcl::TObject*) { Button1Click(); };
    Button2 = vcl::Place<vcl::TButton>(this, this, "Button2", 660, 420, 88, 28, "取消[&C]");
    Button2->SetCancel(true);
    // The modal result closes the dialog without a click handler, and SetCancel gives Esc the same
    // effect.
    Button2->SetModalResult(vcl::mrCancel);

    // Both loads run inside the try, so a base::Exception from either still reaches HideWaitBox,
    // and the failure message appears only after the wait box is gone.
    common::ShowWaitBox(0, "正在装入数据");
    try {
        TDataModuleClient::Select(ClientDataSetBMXX, codes::DepartmentListSelect(Company()));
        // The code rule is set before the data source, so the tree already knows how codes split
        // into levels when it gets its rows.
        DBTreeBMXX->SetFieldCodeRule(Session().gvBMBMFA);
        DBTreeBMXX->SetDataSource(&departments_);
        // Opens the root by one level only; the deeper departments stay folded. An empty tree has
        // no first node.
        if (vcl::TTreeNode* root = DBTreeBMXX->Items().GetFirstNode()) root->Expand(false);
        loaded_ = LoadEmployees();
    } catch (const base::Exception&) {
        loaded_ = false;
    }
    common::HideWaitBox();
    if (!loaded_) {
        ShowMessageBox(LoadFailed, pmInformation);
        SetModalResult(vcl::mrCancel);
    }
    DoCreate();
}

// Used for the first load and for the refresh after a move. On failure the dataset is closed, so
// no half-read or outdated list stays on show, and the caller gives the message.
bool TFormcpdd::LoadEmployees() {
    try {
        TDataModuleClient::Select(ClientDataSetGZZYXX, codes::EmployeeListSelect(Company()));
        return true;
    } catch (const base::Exception&) {
        ClientDataSetGZZYXX.Close();
        return false;
    }
}

void TFormcpdd::DBTreeBMXXClick() {
    const vcl::TTreeNode* node = DBTreeBMXX->Selected();
    // Only the root has no parent. With the root or nothing selected, the filter is switched off
    // and the whole company is listed.
    if (!node || !node->Parent()) {
        ClientDataSetGZZYXX.SetFiltered(false);
        return;
    }
    const std::string code = common::TDBTree::NodeCode(node);
    // The trailing asterisk makes this a prefix match: for department 01 the filter is BMDM='01*',
    // which keeps 01, 0101 and 0102 but not 02.
    ClientDataSetGZZYXX.SetFilter("BMDM=" + base::QuotedStr(code + "*"));
    ClientDataSetGZZYXX.SetFiltered(true);
}

void TFormcpdd::SMaskEditBMDMExit() {
    const std::string code = CodeOf(SMaskEditBMDM->Text());
    // An empty field may be left without a message; Button1Click is the one that refuses it.
    if (code.empty()) return;
    try {
        wages::TProviderPayrollDatabase db = codes::CodesDatabase();
        if (const std::optional<codes::TDepartment> found = codes::FindDepartment(db, Company(), code)) {
            // Code and name are taken from the record found, not from the typed text. The
            // completed text can be checked again, since CodeOf cuts it back to the same code.
            targetCode_ = found->bmdm;
            targetName_ = found->bmmc;
            SMaskEditBMDM->SetText(targetCode_ + " " + targetName_);
            checked_ = true;
            return;
        }
    } catch (const base::Exception&) {
        ShowMessageBox(LoadFailed, pmInformation);
        return;
    }
    ShowMessageBox("所输入的部门代码不存在或不是明细代码！！", pmWarning);
    // The field is emptied before it gets the focus back, so leaving it again does not repeat the
    // warning.
    SMaskEditBMDM->SetText("");
    SMaskEditBMDM->SetFocus();
    checked_ = false;
}

void TFormcpdd::Button1Click() {
    if (base::Trim(SMaskEditBMDM->Text()).empty()) {
        ShowMessageBox("部门代码不能为空！", pmInformation);
        return;
    }
    // Checked again here, so the move does not rely on the field's exit handler having run for the
    // text it now holds.
    SMaskEditBMDMExit();
    if (!checked_) return;
    common::TBookmarkList& chosen = THDBGridZYXX->SelectedRows();
    std::vector<std::pair<std::string, std::string>> moves;  // employee, category
    // The keys are copied before anything is moved, as the scan shifts the dataset's current row.
    // It walks only the rows that pass the tree's filter, so a row picked earlier and now filtered
    // out is not moved.
    for (ClientDataSetGZZYXX.First(); !ClientDataSetGZZYXX.Eof(); ClientDataSetGZZYXX.Next())
        if (chosen.CurrentRowSelected())
            moves.emplace_back(common::FieldText(ClientDataSetGZZYXX, "zydm"),
                               common::FieldText(ClientDataSetGZZYXX, "lbdm"));
    for (const auto& [employee, category] : moves) {
        // The record and its pay-run row move together or not at all.
        wages::TProviderPayrollDatabase db = codes::CodesDatabase("ProviderStaticFume", "ProviderDynamicFume");
        // An empty string means success. The loop stops at the first failure: with five employees
        // chosen and the third failing, the last two are not tried.
        const std::string failure =
            codes::MoveEmployeeToDepartment(db, Company(), category, employee, targetCode_, targetName_);
        if (!failure.empty()) {
            ShowMessageBox(SaveFailed, pmInformation);
            ClientDataSetGZZYXX.Close();
            return;
        }
    }
    // The selection refers to rows of the old list, so it is dropped before the reload replaces
    // them.
    chosen.Clear();
    if (!LoadEmployees()) ShowMessageBox(SaveFailed, pmInformation);
}

}  // namespace paydesk
