/*
 * Drives the window that shows the department tree, the fields of one department and the employees
 * below it. The selected tree node leads: its code fills the fields, filters the employee dataset
 * and fetches the counts. Changes go through the codes functions, after which the datasets are
 * loaded again and the node is looked up anew by its code. mode_ tells browsing from an edit and
 * holds the tree's change handler back during one, filling_ keeps fields set by code from counting
 * as input, and changed_ decides whether leaving an edit asks first. Closing the window also
 * brings the rows of the open payroll run up to date.
 */
#include "paydesk/codes/formjlbm.h"

#include <memory>
#include <tuple>

#include "common/controls/dbtree.h"
#include "common/controls/finder.h"
#include "common/controls/smaskedit.h"
#include "common/controls/thbevel.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/controls/toolbarsize.h"
#include "common/desk/deskhost.h"
#include "common/pickers/formlistselectdm.h"
#include "common/pickers/pickerscope.h"
#include "common/print/engine/formprint.h"
#include "common/print/exports/expandprint2.h"
#include "common/session/datamodulepubvexo.h"
#include "common/waitbox.h"
#include "paydesk/codes/formbjzyxx.h"
#include "paydesk/codes/codesdatabase.h"
#include "paydesk/codes/formcpdd.h"
#include "paydesk/codestables/codenames.h"
#include "paydesk/codestables/departments.h"
#include "paydesk/codestables/employees.h"
#include "paydesk/codestables/wagecategories.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "paydesk/session/sysini.h"
#include "paydesk/wages/payrolldatabase.h"
#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/place.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

namespace {

// Serves as the window's title and as the key by which the opener finds a window that is already
// open, so both uses must take this constant.
constexpr const char* WindowCaption = "部门设置";
constexpr const char* ReadFailed = "打开数据表出错，请重试。";
constexpr const char* DeleteFailed = "存盘失败，请稍候重试。";
constexpr const char* Options = "OPTIONS";
// The edit rights decide which commands the window offers; the view rights are enough to open the
// window, and the staff one also to open an employee by double-click.
constexpr int DeptEditRight = 4;
constexpr int DeptViewRight = 5;
constexpr int StaffEditRight = 6;
constexpr int StaffViewRight = 7;

const std::string& Company() {
    return Session().gvGSDM;
}

using base::Trimmed;

// The values are filled in by position: company, category, year, business date, run number.
// Reading the session at each call keeps them current if the user switches category while the
// window is open.
codes::TOpenRun OpenRun() {
    const TPaySession& s = Session();
    return {s.gvGSDM, s.gvLBDM, s.gvFFND, s.gvYWRQ, s.gvJZCS};
}

}  // namespace

// Sets up in a fixed order: data links, then controls, then rights, then data. BuildCommands goes
// first among the builders because the tree and the grid attach the popup menus it creates.
TFormJLBM::TFormJLBM(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormJLBM");
    // Return in a box moves to the next one; during an entry it presses OK, the default button.
    SetEnterMovesFocus(true);
    SetCaption(WindowCaption);
    SetFormStyle(vcl::fsMDIChild);
    SetHelpContext(10010);
    SetBounds(0, 0, 820, 560);
    OnCloseQuery = [this](vcl::TObject*, bool& canClose) { FormCloseQuery(canClose); };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        FormClose();
        action = vcl::caFree;
    };
    data::TCustomRemoteServer* server = TDataModuleClient::Instance().ClientDataSet1.RemoteServer();
    common::BindToProvider(ClientDataSetBMXX, server, "DataSetProviderBmxx");
    common::BindToProvider(ClientDataSetGZZYXX, server, "DataSetProviderZyxx");
    departments_.SetDataSet(&ClientDataSetBMXX);
    employees_.SetDataSet(&ClientDataSetGZZYXX);
    BuildCommands();
    BuildDepartmentGroup();
    BuildEmployeeList();

    common::ShowWaitBox(0, "正在装入数据");
    // The check box has to get its stored value before LoadEmployees runs, since the employee
    // query depends on it; FormClose writes the value back.
    bool show = false;
    ReadSysIniBool(Options, "IsShowTF", show);
    CheckBoxShowTF->SetChecked(show);
    logNumber_ = BeginOperationLog("建立部门");
    const bool staffEdit = Session().Right(StaffEditRight);
    const bool deptEdit = Session().Right(DeptEditRight);
    SpeedItem("SpeedItemAdd").SetEnabled(staffEdit);
    SpeedItem("SpeedItemDelete").SetEnabled(staffEdit);
    // Rights work through visibility, which is set once here, while the state of the window works
    // through SetEnabled. Later code can therefore enable these menu items freely without giving
    // them to a user who lacks the right.
    for (const char* name : {"NAddZY", "NModifyZY", "NDeleteZY", "PAddZY", "PModifyZY",
                             "PDeleteZY", "PBatch"})
        MenuItem(name).SetVisible(staffEdit);
    for (const char* name : {"NAddDept", "NModifyDept", "NDeleteDept", "PAddDept",
                             "PModifyDept", "PDeleteDept", "PStopPay", "PResumePay"})
        MenuItem(name).SetVisible(deptEdit);
    FinderZYXX->SetDataSet(&ClientDataSetGZZYXX);
    // The employees are not read when the departments fail, and the wait box is taken down before
    // either outcome is shown.
    loaded_ = LoadDepartments() && LoadEmployees();
    common::HideWaitBox();
    if (!loaded_) {
        ShowMessageBox(ReadFailed, pmInformation);
        // Release, unlike an immediate delete, lets the current call finish: the opener still
        // holds the pointer and calls Show on it after the constructor returns.
        Release();
        return;
    }
    // Uses the normal end of an edit to reach the browsing state, so that enabled commands,
    // colours and mode_ are set in one place.
    EndDepartmentEdit();
    ClearDepartmentFields();
    if (vcl::TTreeNode* root = DBTreeBMXX->Items().GetFirstNode()) root->Expand(false);
    for (const char* name : {"NModifyDept", "NDeleteDept", "PModifyDept", "PDeleteDept"})
        MenuItem(name).SetEnabled(false);
    for (vcl::TLabel* count : {LabelTFRS, LabelBMRS, LabelFFRS}) count->SetCaption("0");
    DoCreate();
}

// Creates the speed bar, the main menu and the two popup menus. An action is written once as a
// lambda and shared by its menu item, popup item and button, so they cannot drift apart. The names
// given here are the keys for MenuItem and SpeedItem; a renamed item must be renamed in the lists
// of names throughout the class as well.
void TFormJLBM::BuildCommands() {
    SpeedBarBM = common::NewSpeedBar(this, "SpeedBarBM");
    MainMenuBMSZ = new vcl::TMainMenu(this);
    MainMenuBMSZ->SetName("MainMenuBMSZ");
    PopupMenuBMXX = new vcl::TPopupMenu(this);
    PopupMenuBMXX->SetName("PopupMenuBMXX");
    PopupMenuZYXX = new vcl::TPopupMenu(this);
    PopupMenuZYXX->SetName("PopupMenuZYXX");
    const auto addDept = [this] { AddDepartmentClick(); };
    const auto modifyDept = [this] { ModifyDepartmentClick(); };
    const auto deleteDept = [this] { DeleteDepartmentClick(); };
    const auto addZY = [this] { AddEmployeeClick(); };
    const auto modifyZY = [this] { ModifyEmployeeClick(); };
    const auto deleteZY = [this] { DeleteEmployeeClick(); };
    // FinderZYXX does not exist yet at this point. The lambda reads the member when the command
    // runs, so BuildEmployeeList may create it later; the same goes for the filter and the print
    // objects.
    const auto find = [this] { FinderZYXX->Execute(); };
    // Switches the filter off but leaves its text in the dataset. The list then shows the loaded
    // employees of the whole company, even though a department may still be selected in the tree.
    const auto restore = [this] {
        ClientDataSetGZZYXX.SetFiltered(false);
        UpdateEmployeeCommands();
    };
    const auto refresh = [this] { SpeedItemRefreshClick(); };
    const auto filter = [this] { THFilterZYXX->Execute(); };
    const auto exit = [this] { Close(); };
    vcl::TMenuItem* file =
        vcl::NewMenuItem(this, MainMenuBMSZ->Items(), "NFile", "文件(&F)", nullptr);
    vcl::TMenuItem* run =
        vcl::NewMenuItem(this, MainMenuBMSZ->Items(), "NRun", "执行(&R)", nullptr);
    // The menu commands ask for the print setup first, and a cancelled setup prints nothing; the
    // speed buttons further down print or preview at once.
    vcl::NewMenuItem(this, file, "NZYPreview", "职员打印预览(&V)", [this] {
        if (FormPrintZYXX->PrintSetup()) PrintEmployees(true);
    });
    vcl::NewMenuItem(this, file, "NZYPrint", "职员打印(&P)", [this] {
        if (FormPrintZYXX->PrintSetup()) PrintEmployees(false);
    });
    vcl::NewMenuItem(this, file, "NBMPreview", "部门打印预览", [this] {
        if (FormPrintBMXX->PrintSetup()) PrintDepartments(true);
    });
    vcl::NewMenuItem(this, file, "NBMPrint", "部门打印", [this] {
        if (FormPrintBMXX->PrintSetup()) PrintDepartments(false);
    });
    vcl::NewMenuItem(this, file, "NBMOutput", "部门数据输出", [this] {
        // The export reads a list of its own, not what a print left behind.
        if (LoadDepartmentPrintList()) ExpandPrint22->Execute();
    });
    // The grid is handed over here too, because otherwise the export would depend on an earlier
    // PrintEmployees having set it.
    vcl::NewMenuItem(this, file, "NZYOutput", "职员数据输出", [this] {
        FormPrintZYXX->SetGrid(THDBGridZYXX);
        ExpandPrint21->Execute();
    });
    vcl::NewMenuItem(this, file, "NExit", "退出(&X)", exit);
    vcl::NewMenuItem(this, run, "NAddDept", "增加部门(&N)", addDept);
    vcl::NewMenuItem(this, run, "NModifyDept", "修改部门(&C)", modifyDept);
    vcl::NewMenuItem(this, run, "NDeleteDept", "删除部门(&R)", deleteDept);
    vcl::NewMenuItem(this, run, "NAddZY", "增加职员(&A)", addZY);
    vcl::NewMenuItem(this, run, "NModifyZY", "修改职员(&E)", modifyZY);
    vcl::NewMenuItem(this, run, "NDeleteZY", "删除职员(&D)", deleteZY);
    vcl::NewMenuItem(this, run, "NFind", "查找(&F)", find);
    vcl::TMenuItem* filters = vcl::NewMenuItem(this, run, "NFilters", "筛选(&F)", nullptr);
    vcl::NewMenuItem(this, filters, "NFilter", "筛选选项(&F)", filter);
    vcl::NewMenuItem(this, filters, "NUnfilter", "取消筛选(&N)", restore);
    vcl::NewMenuItem(this, run, "NRefresh", "刷新(&R)", refresh);
    vcl::NewMenuItem(this, run, "NCopyIn", "更新工资职员信息数据（使用账务职员数据）",
                     [this] { CopyStaffIntoPayroll(); });
    vcl::NewMenuItem(this, run, "NCopyOut", "更新账务职员信息数据（使用工资职员数据）",
                     [this] { CopyPayrollIntoStaff(); });
    // Collapses the tree completely and opens just the root, without its descendants. The change
    // handler is then called directly, so that fields, counts and employee filter agree with the
    // node selected after the collapse.
    vcl::NewMenuItem(this, PopupMenuBMXX->Items(), "NFirstLevel", "一级展开", [this] {
        DBTreeBMXX->FullCollapse();
        if (vcl::TTreeNode* root = DBTreeBMXX->Items().GetFirstNode()) root->Expand(false);
        DBTreeBMXXChange();
    });
    vcl::NewMenuItem(this, PopupMenuBMXX->Items(), "NAllLevels", "明细展开",
                     [this] { DBTreeBMXX->FullExpand(); });
    vcl::NewMenuItem(this, PopupMenuBMXX->Items(), "NAscending", "升序排列",
                     [this] { DBTreeBMXX->AlphaSort(); });
    // Descending order comes from comparing b with a instead of a with b; the text shown on the
    // node is what counts, not the department code.
    vcl::NewMenuItem(this, PopupMenuBMXX->Items(), "NDescending", "降序排列", [this] {
        DBTreeBMXX->CustomSort([](vcl::TTreeNode* a, vcl::TTreeNode* b) {
            return b->Text().compare(a->Text());
        });
    });
    vcl::NewMenuItem(this, PopupMenuBMXX->Items(), "PAddDept", "增加部门(&N)", addDept);
    vcl::NewMenuItem(this, PopupMenuBMXX->Items(), "PModifyDept", "修改部门(&C)", modifyDept);
    vcl::NewMenuItem(this, PopupMenuBMXX->Items(), "PDeleteDept", "删除部门(&R)", deleteDept);
    vcl::NewMenuItem(this, PopupMenuBMXX->Items(), "PStopPay", "部门停发",
                     [this] { DepartmentPayClick(true); });
    vcl::NewMenuItem(this, PopupMenuBMXX->Items(), "PResumePay", "部门恢复发放",
                     [this] { DepartmentPayClick(false); });
    vcl::NewMenuItem(this, PopupMenuZYXX->Items(), "PAddZY", "增加职员(&A)", addZY);
    vcl::NewMenuItem(this, PopupMenuZYXX->Items(), "PModifyZY", "修改职员(&E)", modifyZY);
    vcl::NewMenuItem(this, PopupMenuZYXX->Items(), "PDeleteZY", "删除职员(&D)", deleteZY);
    vcl::NewMenuItem(this, PopupMenuZYXX->Items(), "PBatch", "职员成批调动(&M)",
                     [this] { BatchTransferClick(); });
    SetMenu(MainMenuBMSZ);
    vcl::AddSpeedButtons(
        *SpeedBarBM,
        {
            {"文件", "SpeedItemPreview", "预览", [this] { PrintEmployees(true); }},
            {"文件", "SpeedItemPrint", "打印", [this] { PrintEmployees(false); }},
            {"执行", "SpeedItemAdd", "增加", addZY},
            {"执行", "SpeedItemDelete", "删除", deleteZY},
            {"执行", "SpeedItemFind", "查找", find},
            {"执行", "SpeedItemFilter", "筛选", filter},
            {"执行", "SpeedItemRestore", "恢复", restore},
            {"执行", "SpeedItemRefresh", "刷新", refresh},
            {"帮助", "SpeedItemHelp", "帮助", [] { vcl::Application->HelpContext(10010); }},
            {"帮助", "SpeedItemExit", "退出", exit},
        });
}

// Creates the tree and the group box with the fields of one department. The handlers only record
// that something changed and enable OK; checking and writing wait for SaveDepartment.
void TFormJLBM::BuildDepartmentGroup() {
    LabelBMFJ = vcl::Place<vcl::TLabel>(this, this, "LabelBMFJ", 8, 50, 220, 18,
                                        "部门分级：" + Session().gvBMBMFA);
    DBTreeBMXX = new common::TDBTree(this);
    DBTreeBMXX->SetName("DBTreeBMXX");
    DBTreeBMXX->SetParent(this);
    DBTreeBMXX->SetBounds(8, 70, 220, 450);
    DBTreeBMXX->SetReadOnly(true);
    DBTreeBMXX->SetRootName("所有部门");
    DBTreeBMXX->SetDataField("bmdm");
    DBTreeBMXX->SetFieldCodeName("bmmc");
    DBTreeBMXX->SetPopupMenu(PopupMenuBMXX);
    // A change of node during an edit must not reach the handler, which would overwrite the fields
    // being typed in. BitBtnOkClick therefore resets mode_ before it selects the saved node.
    DBTreeBMXX->OnChange = [this](vcl::TObject*, vcl::TTreeNode*) {
        if (mode_ == mdNone) DBTreeBMXXChange();
    };

    GroupBoxBMXX = vcl::Place<vcl::TGroupBox>(this, this, "GroupBoxBMXX", 236, 50, 576, 130,
                                              " 部门信息(&D) ");
    vcl::Place<vcl::TLabel>(this, GroupBoxBMXX, "LabelBMDM", 10, 26, 60, 18, "部门代码");
    EditBMDM = vcl::Place<vcl::TEdit>(this, GroupBoxBMXX, "EditBMDM", 74, 22, 150, 24);
    EditBMDM->SetMaxLength(12);
    vcl::Place<vcl::TLabel>(this, GroupBoxBMXX, "LabelBMMC", 240, 26, 60, 18, "部门名称");
    EditBMMC = vcl::Place<vcl::TEdit>(this, GroupBoxBMXX, "EditBMMC", 304, 22, 180, 24);
    EditBMMC->SetMaxLength(30);
    vcl::Place<vcl::TLabel>(this, GroupBoxBMXX, "LabelFZR", 10, 60, 60, 18, "负责人");
    SMaskEditFZR = new common::TSMaskEdit(this);
    SMaskEditFZR->SetName("SMaskEditFZR");
    SMaskEditFZR->SetParent(GroupBoxBMXX);
    SMaskEditFZR->SetBounds(74, 56, 150, 24);
    // The list shows the payroll employees the user's rights cover. SetResponsiblePerson fills the
    // box under filling_, so the change has to be recorded here by hand. An empty choice or a
    // cancelled list leaves the present person alone.
    SMaskEditFZR->OnButtonClick = [this](vcl::TObject*) {
        common::TPickerScope scope = common::GLPickerScope();
        scope.Payroll = true;
        scope.CompanyCode = Session().gvGSDM;
        const auto chosen = common::TFormListSelectDM::SelectFromCodeList(
            scope, "slGR", BuildRightsFilter("2", "zydm"), false, "", false, 0);
        if (chosen && !chosen->empty()) {
            SetResponsiblePerson(chosen->front());
            changed_ = true;
            BitBtnOk->SetEnabled(true);
        }
    };
    vcl::Place<vcl::TLabel>(this, GroupBoxBMXX, "LabelDHHM", 240, 60, 60, 18, "电话号码");
    EditDHHM = vcl::Place<vcl::TEdit>(this, GroupBoxBMXX, "EditDHHM", 304, 56, 180, 24);
    EditDHHM->SetMaxLength(20);
    CheckBoxDJ = vcl::Place<vcl::TCheckBox>(this, GroupBoxBMXX, "CheckBoxDJ", 10, 94, 70, 20,
                                            "冻结");
    // More than a display: whether it is visible is the window's memory of the in-use mark.
    // ShowDepartment sets it from the stored state and SaveDepartment reads it back, so hiding it
    // for looks would clear the mark at the next save.
    THBevelSY = new common::TTHBevel(this);
    THBevelSY->SetName("THBevelSY");
    THBevelSY->SetParent(GroupBoxBMXX);
    THBevelSY->SetBounds(90, 90, 70, 26);
    THBevelSY->SetCaption("已使用");
    THBevelSY->SetVisible(false);
    // Stays hidden except while an existing department with payroll records is being modified;
    // SyncDepartmentStopPay shows it and EndDepartmentEdit hides it.
    CheckBoxGZTF = vcl::Place<vcl::TCheckBox>(this, GroupBoxBMXX, "CheckBoxGZTF", 170, 94, 90,
                                              20, "工资停发");
    CheckBoxGZTF->SetVisible(false);
    CheckBoxGZTF->OnClick = [this](vcl::TObject*) {
        if (filling_ || mode_ == mdNone) return;
        changed_ = true;
        BitBtnOk->SetEnabled(true);
    };
    BitBtnOk = vcl::Place<vcl::TBitBtn>(this, GroupBoxBMXX, "BitBtnOk", 400, 90, 80, 28,
                                        "确定(&O)");
    BitBtnCancel = vcl::Place<vcl::TBitBtn>(this, GroupBoxBMXX, "BitBtnCancel", 488, 90, 80, 28,
                                            "取消(&C)");
    BitBtnOk->OnClick = [this](vcl::TObject*) { BitBtnOkClick(); };
    BitBtnCancel->OnClick = [this](vcl::TObject*) { BitBtnCancelClick(); };
    // Lets through plain letters and digits, with backspace and Return so that correcting and the
    // default button still work. Setting the key to 0 drops the character before it reaches the
    // box.
    EditBMDM->OnKeyPress = [](vcl::TObject*, char& key) {
        const bool letterOrDigit = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') ||
                                   (key >= 'a' && key <= 'z');
        if (!letterOrDigit && key != '\b' && key != '\r') {
            vcl::Beep();
            key = 0;
        }
    };
    // Any of the three boxes marks the edit as changed, but OK reacts differently by mode. In a
    // modification the first change enables it; for a new department it waits for the name, so
    // typing code and telephone alone leaves it off.
    for (vcl::TEdit* edit : {EditBMDM, EditBMMC, EditDHHM})
        edit->OnChange = [this, edit](vcl::TObject*) {
            if (filling_ || mode_ == mdNone) return;
            changed_ = true;
            if (mode_ == mdModify || edit == EditBMMC) BitBtnOk->SetEnabled(true);
        };
    CheckBoxDJ->OnClick = [this](vcl::TObject*) {
        if (filling_ || mode_ == mdNone) return;
        changed_ = true;
        if (mode_ == mdModify) BitBtnOk->SetEnabled(true);
    };
}

// Creates the employee grid with its filter and finder, and a second, hidden grid with a dataset
// of its own from which the department list is printed. The print and export objects are tied to
// these two grids.
void TFormJLBM::BuildEmployeeList() {
    LabelTFRS = vcl::Place<vcl::TLabel>(this, this, "LabelTFRS", 400, 190, 40, 18, "0");
    vcl::Place<vcl::TLabel>(this, this, "LabelTF", 240, 190, 160, 18, "当前工资类别停发人数：");
    vcl::Place<vcl::TLabel>(this, this, "LabelBM", 440, 190, 150, 18, "当前工资类别总人数：");
    LabelBMRS = vcl::Place<vcl::TLabel>(this, this, "LabelBMRS", 590, 190, 40, 18, "0");
    vcl::Place<vcl::TLabel>(this, this, "LabelFF", 240, 212, 170, 18, "当前工资类别发放总人数：");
    LabelFFRS = vcl::Place<vcl::TLabel>(this, this, "LabelFFRS", 412, 212, 40, 18, "0");
    CheckBoxShowTF = vcl::Place<vcl::TCheckBox>(this, this, "CheckBoxShowTF", 660, 210, 140, 20,
                                                "显示停发人员");
    THDBGridZYXX = new common::TTHDBGrid(this);
    THDBGridZYXX->SetName("THDBGridZYXX");
    THDBGridZYXX->SetParent(this);
    THDBGridZYXX->SetBounds(236, 236, 576, 284);
    THDBGridZYXX->SetReadOnly(true);
    THDBGridZYXX->SetDataSource(&employees_);
    THDBGridZYXX->SetPopupMenu(PopupMenuZYXX);
    // Opens the current employee, for which the view right is enough, because ModifyEmployeeClick
    // applies the edit rights to the editor. If there is nobody to open, the double-click starts a
    // new employee, and that needs the edit right.
    THDBGridZYXX->OnDblClick = [this](vcl::TObject*) {
        if (!Session().Right(StaffEditRight) && !Session().Right(StaffViewRight)) return;
        if (MenuItem("NModifyZY").Enabled() && !ClientDataSetGZZYXX.IsEmpty())
            ModifyEmployeeClick();
        else if (Session().Right(StaffEditRight))
            AddEmployeeClick();
    };
    // The first of each pair is a field name and must match a field of the employee query; the
    // grid, the filter dialog and, through the grid, print and export take their columns from this
    // list.
    const std::pair<const char*, const char*> columns[] = {
        {"zydm", "职员代码"},     {"zyxm", "职员姓名"},     {"bmdm", "部门代码"},
        {"bmmc", "部门名称"},     {"lbdm", "类别代码"},     {"lbmc", "类别名称"},
        {"mz", "民族"},           {"gl", "工龄"},           {"xl", "学历"},
        {"zw", "职务"},           {"zc", "职称"},           {"dzrq", "到职日期"},
        {"jsff", "计税方法"},     {"gztf", "工资停发"},     {"grzh", "个人帐号"},
        {"lxdm", "职员类型代码"}, {"lxmc", "职员类型名称"}, {"dfyhdm", "代发银行代码"},
        {"dfyhmc", "代发银行名称"}, {"yskmdm", "预算科目代码"}, {"yskmmc", "预算科目名称"},
        {"sfzh", "身份证号码"}};
    // The filter's column list is the grid's: the filter builds the columns from it.
    THFilterZYXX = new common::TTHFilter(this);
    THFilterZYXX->SetName("THFilterZYXX");
    THFilterZYXX->SetHelpContext("Scribble10019");
    for (auto [field, title] : columns) {
        common::TGridCol* column = THFilterZYXX->GridCols().Add();
        column->SetColName(field);
        column->SetCaption(title);
        column->SetDataTypePro(common::dpString);
        column->SetWidth(80);
    }
    THFilterZYXX->DBGrid = THDBGridZYXX;
    // Filtering is off while the condition is replaced, and goes on again only for a condition
    // that is not empty. The dataset has a single filter, so this one replaces the department
    // filter and the next selection in the tree replaces this one.
    THFilterZYXX->OnFilter = [this](vcl::TObject*, const std::string& condition) {
        ClientDataSetGZZYXX.SetFiltered(false);
        ClientDataSetGZZYXX.SetFilter(condition);
        ClientDataSetGZZYXX.SetFiltered(!condition.empty());
        UpdateEmployeeCommands();
    };
    THFilterZYXX->BuildGridColumns();
    FinderZYXX = new common::TFinder(this);
    FinderZYXX->SetName("FinderZYXX");
    FinderZYXX->SetCaption("查找职员");
    FinderZYXX->SetCodeFldName("ZYDM");
    FinderZYXX->SetNameFldName("ZYXM");
    FormPrintZYXX = new common::TFormPrint(this);
    FormPrintZYXX->SetName("FormPrintZYXX");
    FormPrintZYXX->GridTop = 60;
    // The order fixes the numbers used by PrintEmployees: 0 title, 1 page number, 2 company, 3
    // printed by, 4 date. An item inserted in the middle would move the texts to the wrong places.
    for (common::TPDataType kind : {common::ptTitle, common::ptPageNumber, common::ptCompany,
                                    common::ptPrintMan, common::ptDate})
        FormPrintZYXX->OtherItems().Add().DataType = kind;

    common::BindToProvider(ClientDataSetPrintBM,
                           TDataModuleClient::Instance().ClientDataSet1.RemoteServer(),
                           "ProviderStaticFume");
    printList_.SetDataSet(&ClientDataSetPrintBM);
    DBGridPrintBM = new common::TTHDBGrid(this);
    DBGridPrintBM->SetName("DBGridPrintBM");
    DBGridPrintBM->SetParent(this);
    DBGridPrintBM->SetVisible(false);
    DBGridPrintBM->SetDataSource(&printList_);
    for (auto [field, title, width] :
         {std::tuple{"BMDM", "部门代码", 60}, std::tuple{"BMMC", "部门名称", 90},
          std::tuple{"FZR", "负责人", 50}, std::tuple{"TEL", "电话号码", 60},
          std::tuple{"SYZT", "使用状态", 60}, std::tuple{"CC", "人数", 50}}) {
        common::TColumn* column = DBGridPrintBM->Columns().Add();
        column->SetFieldName(field);
        column->Title().SetCaption(title);
        column->SetWidth(width);
    }
    FormPrintBMXX = new common::TFormPrint(this);
    FormPrintBMXX->SetName("FormPrintBMXX");
    FormPrintBMXX->GridTop = 60;
    // This order differs from the employee list: the date is item 2 and the company item 4.
    // PrintDepartments fills the texts by these numbers.
    for (common::TPDataType kind : {common::ptTitle, common::ptPageNumber, common::ptDate,
                                    common::ptPrintMan, common::ptCompany})
        FormPrintBMXX->OtherItems().Add().DataType = kind;
    FormPrintBMXX->SetGrid(DBGridPrintBM);
    ExpandPrint21 = new common::TExpandPrint2(this);
    ExpandPrint21->SetName("ExpandPrint21");
    ExpandPrint21->ASprint = FormPrintZYXX;
    ExpandPrint22 = new common::TExpandPrint2(this);
    ExpandPrint22->SetName("ExpandPrint22");
    ExpandPrint22->ASprint = FormPrintBMXX;
}

// Reads the list afresh for each print or export. On failure the dataset is closed and false is
// returned, so the callers stop instead of printing an older list.
bool TFormJLBM::LoadDepartmentPrintList() {
    // The responsible person and the head count come from the company's own staff.
    try {
        TDataModuleClient::Select(ClientDataSetPrintBM, codes::DepartmentPrintListSelect(Company()));
        return true;
    } catch (const base::Exception&) {
        ClientDataSetPrintBM.Close();
        ShowMessageBox(ReadFailed, pmInformation);
        return false;
    }
}

void TFormJLBM::PrintDepartments(bool preview) {
    if (!LoadDepartmentPrintList()) return;
    // Item 1, the page number, gets no text here; the other four follow the order given in
    // BuildEmployeeList.
    common::TOtherItems& items = FormPrintBMXX->OtherItems();
    items.Items(0).Text = "部门信息一览表";
    items.Items(2).Text = "打印日期:";
    items.Items(3).Text = "打印人:" + Session().gvCZY.Name;
    items.Items(4).Text = "单位:" + Session().gvHSDWMC;
    try {
        FormPrintBMXX->PreparePrint();
        if (preview)
            FormPrintBMXX->Preview();
        else
            FormPrintBMXX->Print();
    } catch (const std::exception&) {
        // Printing errors are not the list's concern.
    }
}

// Looks the button up among the form's components by the name it was given in BuildCommands. It
// returns a reference, so callers use the result without a null check.
vcl::TSpeedItem& TFormJLBM::SpeedItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TSpeedItem>(*this, name);
}

vcl::TMenuItem& TFormJLBM::MenuItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TMenuItem>(*this, name);
}

// Reads the departments and builds the tree again. It shows no message itself: the callers decide,
// since some load the employees in the same step and report once for both.
bool TFormJLBM::LoadDepartments() {
    try {
        TDataModuleClient::Select(ClientDataSetBMXX, codes::DepartmentListSelect(Company()));
        // The rule for splitting a code into levels has to be in place before Rebuild, which
        // places each department in the tree by it.
        DBTreeBMXX->SetFieldCodeRule(Session().gvBMBMFA);
        DBTreeBMXX->SetDataSource(&departments_);
        DBTreeBMXX->Rebuild();
        return true;
    } catch (const base::Exception&) {
        ClientDataSetBMXX.Close();
        return false;
    }
}

// Reads the employees again without changing what the user sees filtered. The check box for
// stopped employees is read at this moment, so ticking it takes effect with the next load.
bool TFormJLBM::LoadEmployees() {
    // Taken before the query, because the dataset is refilled by it; the text is kept as well as
    // the switch, since a filter can be set but turned off.
    const bool filtered = ClientDataSetGZZYXX.Filtered();
    const std::string filter = ClientDataSetGZZYXX.Filter();
    try {
        TDataModuleClient::Select(ClientDataSetGZZYXX,
                                  codes::EmployeeListSelect(Company(), CheckBoxShowTF->Checked()));
    } catch (const base::Exception&) {
        ClientDataSetGZZYXX.Close();
        return false;
    }
    // The list keeps its filter across reloads.
    ClientDataSetGZZYXX.SetFilter(filter);
    ClientDataSetGZZYXX.SetFiltered(filtered);
    return true;
}

// Empty both when nothing is selected and when the root is, as the root has no parent and is no
// department. The callers use an empty code to mean that no single department is chosen.
std::string TFormJLBM::SelectedCode() const {
    const vcl::TTreeNode* node = DBTreeBMXX->Selected();
    if (!node || !node->Parent()) return {};
    return common::TDBTree::NodeCode(node);
}

// Keeps the code in responsible_, which is what gets saved, and shows the name. If the name cannot
// be read, the box stays blank but the code is kept, so saving does not lose the person.
void TFormJLBM::SetResponsiblePerson(const std::string& code) {
    responsible_ = code;
    std::string name;
    if (!Trimmed(code).empty()) {
        try {
            wages::TProviderPayrollDatabase db = codes::CodesDatabase();
            name = codes::EmployeeName(db, Company(), code);
        } catch (const base::Exception&) {
        }
    }
    // The old value is put back instead of false, because ShowDepartment and ClearDepartmentFields
    // call this in the middle of their own filling, while the picker calls it outside any.
    const bool was = filling_;
    filling_ = true;
    SMaskEditFZR->SetText(name);
    filling_ = was;
}

// Also hides the in-use mark and unticks the frozen box, so a department added after this starts
// with state "0".
void TFormJLBM::ClearDepartmentFields() {
    filling_ = true;
    EditBMDM->SetText("");
    EditBMMC->SetText("");
    EditDHHM->SetText("");
    SetResponsiblePerson("");
    CheckBoxDJ->SetChecked(false);
    THBevelSY->SetVisible(false);
    filling_ = false;
}

// Finds the row by walking the dataset, which also leaves the cursor on it. If no row has the
// code, the fields keep what they showed.
void TFormJLBM::ShowDepartment(const std::string& code) {
    filling_ = true;
    // Codes are fixed-width: compared without their padding.
    bool found = false;
    for (ClientDataSetBMXX.First(); !ClientDataSetBMXX.Eof(); ClientDataSetBMXX.Next())
        if ((found = common::FieldText(ClientDataSetBMXX, "bmdm") == code)) break;
    if (found) {
        EditBMDM->SetText(common::FieldText(ClientDataSetBMXX, "bmdm"));
        EditBMMC->SetText(common::FieldText(ClientDataSetBMXX, "bmmc"));
        EditDHHM->SetText(common::FieldText(ClientDataSetBMXX, "tel"));
        SetResponsiblePerson(common::FieldText(ClientDataSetBMXX, "fzrdm"));
        // One character holds two marks: "0" neither, "1" in use, "2" frozen, "3" both.
        // SaveDepartment puts them together again in the same way.
        const std::string state = common::FieldText(ClientDataSetBMXX, "syzt");
        THBevelSY->SetVisible(state == "1" || state == "3");
        CheckBoxDJ->SetChecked(state == "2" || state == "3");
    }
    filling_ = false;
}

// Shows the numbers for the session's wage category. With 25 employees of whom 3 are stopped, the
// labels read 3, 25 and 22.
void TFormJLBM::ShowCounts(const std::string& code) {
    // Reset first, so that a failed read leaves zeros on the screen and not the numbers of the
    // department selected before.
    for (vcl::TLabel* count : {LabelTFRS, LabelBMRS, LabelFFRS}) count->SetCaption("0");
    try {
        wages::TProviderPayrollDatabase db = codes::CodesDatabase();
        const codes::TEmployeeCounts counts = codes::CountEmployees(db, Company(), code, Session().gvLBDM);
        LabelTFRS->SetCaption(std::to_string(counts.stopped));
        LabelBMRS->SetCaption(std::to_string(counts.total));
        LabelFFRS->SetCaption(std::to_string(counts.total - counts.stopped));
    } catch (const base::Exception&) {
        ShowMessageBox(ReadFailed, pmInformation);
    }
}

// The menu items need no check of the right, since they are invisible without it; the speed button
// stays visible, so the right is tested for it each time.
void TFormJLBM::SetEmployeeCommands(bool on) {
    const bool edit = Session().Right(StaffEditRight);
    for (const char* name : {"NModifyZY", "NDeleteZY", "PModifyZY", "PDeleteZY", "PBatch"})
        MenuItem(name).SetEnabled(on);
    SpeedItem("SpeedItemDelete").SetEnabled(on && edit);
}

void TFormJLBM::SetDepartmentCommands(bool on) {
    for (const char* name : {"NModifyDept", "NDeleteDept", "PModifyDept", "PDeleteDept"})
        MenuItem(name).SetEnabled(on);
}

// Goes by the rows that pass the current filter, so it has to be called after the filter is
// changed. A dataset closed by a failed load counts as empty.
void TFormJLBM::UpdateEmployeeCommands() {
    SetEmployeeCommands(ClientDataSetGZZYXX.Active() && !ClientDataSetGZZYXX.IsEmpty());
}

// Brings the right side of the window in line with the selected node. It serves as the tree's
// change handler and is also called directly after actions that rebuild the tree or end an edit.
void TFormJLBM::DBTreeBMXXChange() {
    const std::string code = SelectedCode();
    ShowCounts(code);
    // For the root the whole company is shown: no filter, blank fields, and no department to
    // modify or delete. Adding an employee needs at least one department to put him in.
    if (code.empty()) {
        ClientDataSetGZZYXX.SetFiltered(false);
        ClearDepartmentFields();
        const bool any = ClientDataSetBMXX.Active() && !ClientDataSetBMXX.IsEmpty();
        for (const char* name : {"NAddZY", "PAddZY"}) MenuItem(name).SetEnabled(any);
        UpdateEmployeeCommands();
        SetDepartmentCommands(false);
        return;
    }
    ShowDepartment(code);
    // The asterisk makes the filter match the beginning of the code, so the employees of lower
    // departments are included: selecting 01 shows those of 01 and of 0102.
    ClientDataSetGZZYXX.SetFilter("BMDM=" + base::QuotedStr(code + "*"));
    ClientDataSetGZZYXX.SetFiltered(true);
    for (const char* name : {"NAddZY", "PAddZY"}) MenuItem(name).SetEnabled(true);
    UpdateEmployeeCommands();
    SetDepartmentCommands(true);
}

// Opens the fields and shuts off what could change the record under them: tree, grid and the
// commands that work on either. The caller sets mode_ beforehand, so that the handlers count the
// user's input from the start.
void TFormJLBM::BeginDepartmentEdit() {
    GroupBoxBMXX->SetEnabled(true);
    for (vcl::TEdit* edit : {EditBMDM, EditBMMC, EditDHHM}) edit->SetColor(vcl::clWindow);
    BitBtnOk->SetVisible(true);
    BitBtnCancel->SetVisible(true);
    DBTreeBMXX->SetEnabled(false);
    THDBGridZYXX->SetEnabled(false);
    for (const char* name : {"NZYPreview", "NZYPrint", "NAddDept", "NModifyDept", "NDeleteDept",
                             "NAddZY", "NModifyZY", "NDeleteZY", "NFind", "NFilter", "NUnfilter"})
        MenuItem(name).SetEnabled(false);
    for (const char* name : {"SpeedItemPrint", "SpeedItemPreview", "SpeedItemFind",
                             "SpeedItemAdd", "SpeedItemDelete", "SpeedItemFilter",
                             "SpeedItemRestore"})
        SpeedItem(name).SetEnabled(false);
    // Comes after the group box is enabled, because a control inside a disabled one cannot take
    // the focus.
    EditBMDM->SetFocus();
}

// The counterpart of BeginDepartmentEdit; an item added to the lists there needs its way back
// here. Commands that depend on rights or on the selection are worked out anew and not simply
// switched on.
void TFormJLBM::EndDepartmentEdit() {
    GroupBoxBMXX->SetEnabled(false);
    for (vcl::TEdit* edit : {EditBMDM, EditBMMC, EditDHHM}) edit->SetColor(vcl::clBtnFace);
    BitBtnOk->SetVisible(false);
    BitBtnCancel->SetVisible(false);
    // With the default button gone, Return goes back to moving from box to box.
    BitBtnOk->SetDefault(false);
    CheckBoxGZTF->SetVisible(false);
    stopPayShown_ = false;
    DBTreeBMXX->SetEnabled(true);
    THDBGridZYXX->SetEnabled(true);
    for (const char* name : {"NZYPreview", "NZYPrint", "NAddDept", "NAddZY", "NFind",
                             "NFilter", "NUnfilter"})
        MenuItem(name).SetEnabled(true);
    for (const char* name : {"SpeedItemPrint", "SpeedItemPreview", "SpeedItemFind",
                             "SpeedItemFilter", "SpeedItemRestore"})
        SpeedItem(name).SetEnabled(true);
    SpeedItem("SpeedItemAdd").SetEnabled(Session().Right(StaffEditRight));
    UpdateEmployeeCommands();
    SetDepartmentCommands(!SelectedCode().empty());
    DBTreeBMXX->SetFocus();
    // Reset at the end, so that a change the tree reports while it is enabled and focused is still
    // ignored; the callers refresh the fields themselves when they need to.
    mode_ = mdNone;
    changed_ = false;
}

// Starts from blank fields and makes the code box writable again, since an earlier modification
// leaves it read-only. OK stays off until a name is typed.
void TFormJLBM::AddDepartmentClick() {
    ClearDepartmentFields();
    mode_ = mdAdd;
    BeginDepartmentEdit();
    EditBMDM->SetReadOnly(false);
    changed_ = false;
    BitBtnOk->SetEnabled(false);
    BitBtnOk->SetDefault(true);
}

// The code identifies the row and is locked during a modification. The name is remembered as it
// was, because SaveDepartment has to tell a renamed department from one with other changes.
void TFormJLBM::ModifyDepartmentClick() {
    if (SelectedCode().empty()) return;
    mode_ = mdModify;
    BeginDepartmentEdit();
    startName_ = Trimmed(EditBMMC->Text());
    EditBMDM->SetReadOnly(true);
    BitBtnOk->SetEnabled(false);
    BitBtnOk->SetDefault(true);
    CheckBoxGZTF->SetVisible(true);
    // Mode 0 reads the present state of the stop-pay box; it may hide the box again if the
    // department has no payroll records in the category.
    SyncDepartmentStopPay(0);
}

// After a failed read the answer is true, so that a new code which could not be checked is refused
// as existing and not inserted.
bool TFormJLBM::DepartmentExists(const std::string& code) {
    try {
        wages::TProviderPayrollDatabase db = codes::CodesDatabase();
        return codes::FindDepartment(db, Company(), code).has_value();
    } catch (const base::Exception&) {
        ShowMessageBox(ReadFailed, pmInformation);
        return true;
    }
}

// With mode 1 tells whether the code's length ends exactly at a level; with any other mode,
// whether the department above it exists. For levels of 2, 2 and 3 characters the valid lengths
// are 2, 4 and 7: a code of 4 is level 2, one of 5 matches nothing and level stays at 4, one more
// than there are.
bool TFormJLBM::CheckDepartmentCode(const std::string& code, int mode) {
    const int levels = DBTreeBMXX->LevelCount();
    int level = levels + 1;
    int sum = 0;
    for (int i = 0; i < levels; ++i) {
        sum += DBTreeBMXX->LevelLength(i);
        if (sum == static_cast<int>(code.size())) {
            level = i + 1;
            break;
        }
    }
    if (mode == 1) return level <= levels;
    // A first-level code has no parent to look for, and a code of the wrong length is already
    // refused by the mode 1 call that comes before.
    if (level <= 1 || level > levels) return true;
    // Cuts off the characters of the last level to get the parent: 0102 at level 2 loses two
    // characters and 01 is looked up. LevelLength counts from 0, hence level - 1.
    return DepartmentExists(code.substr(0, code.size() - DBTreeBMXX->LevelLength(level - 1)));
}

// Checks from the cheap to the costly: the length, then the parent, the empty fields, and for a
// new department the code itself. The first failure shows its message, puts the focus in the box
// at fault and returns false with nothing written. FormCloseQuery relies on that result to keep
// the window open.
bool TFormJLBM::SaveDepartment() {
    const std::string code = Trimmed(EditBMDM->Text());
    const std::string name = Trimmed(EditBMMC->Text());
    const auto refuse = [](const std::string& text, vcl::TEdit* focus) {
        ShowMessageBox(text, pmConfirmation);
        focus->SetFocus();
        return false;
    };
    if (!code.empty() && !CheckDepartmentCode(code, 1))
        return refuse("部门代码不满足分级方案：" + Session().gvBMBMFA + "，请重新输入。", EditBMDM);
    if (!code.empty() && !CheckDepartmentCode(code, 2))
        return refuse("部门" + code + "的上级部门不存在，请先增加其上级部门。", EditBMDM);
    if (code.empty()) return refuse("部门代码不能为空，请重新输入。", EditBMDM);
    if (name.empty()) return refuse("部门名称不能为空，请重新输入。", EditBMMC);
    if (mode_ == mdAdd && DepartmentExists(code))
        return refuse("部门代码已经存在，请重新输入。", EditBMDM);
    // The user cannot edit the in-use mark, so it is carried over from the bevel; ticking the
    // frozen box on a department in use turns "1" into "3", and unticking it gives "1" back.
    const bool used = THBevelSY->Visible();
    const std::string state = CheckBoxDJ->Checked() ? (used ? "3" : "2") : (used ? "1" : "0");
    const std::string today = base::FormatDateTime("yyyymmdd", base::Date());
    // A new name follows into the payroll rows of the company, past runs included.
    wages::TProviderPayrollDatabase db = codes::CodesDatabase();
    // The first flag asks for a new row in place of an update, the second reports a changed name,
    // measured against startName_ from ModifyDepartmentClick. A result that is not empty is the
    // failure.
    const std::string failure =
        codes::SaveDepartmentRow(db, Company(), {code, name, responsible_, EditDHHM->Text(), state},
                                 mode_ != mdModify, name != startName_, Session().gvCZY.ID, today);
    if (!failure.empty()) {
        ShowMessageBox("存盘失败，请重试。", pmInformation);
        return false;
    }
    return true;
}

// Mode 0 loads the stop-pay box when a modification begins; any other mode writes it after the
// department is saved. The two are linked by stopPayShown_ and stopPayStart_, so the write needs
// the read to have come first.
void TFormJLBM::SyncDepartmentStopPay(int mode) {
    const std::string code = Trimmed(EditBMDM->Text());
    const TPaySession& s = Session();
    if (mode == 0) {
        try {
            wages::TProviderPayrollDatabase db = codes::CodesDatabase();
            const codes::TDepartmentPay pay = codes::DepartmentPay(db, Company(), s.gvLBDM, code);
            stopPayShown_ = pay.any;
            CheckBoxGZTF->SetVisible(pay.any);
            if (!pay.any) return;
            // Ticking the box from here must not look like input, which would enable OK and make
            // Cancel ask about changes that nobody made.
            filling_ = true;
            CheckBoxGZTF->SetChecked(pay.allStopped);
            filling_ = false;
            // The tick means that the whole department is stopped. The starting value is kept so
            // that saving an untouched box does not overwrite employees who were stopped one by
            // one.
            stopPayStart_ = CheckBoxGZTF->Checked();
        } catch (const base::Exception&) {
            ShowMessageBox(ReadFailed, pmInformation);
        }
        return;
    }
    // For a new department the box was never shown, so nothing is written; the same holds when the
    // box is back at its starting value.
    if (!stopPayShown_ || CheckBoxGZTF->Checked() == stopPayStart_) return;
    wages::TProviderPayrollDatabase db = codes::CodesDatabase();
    if (!codes::SetDepartmentStopPay(db, OpenRun(), code, CheckBoxGZTF->Checked(), s.gvShowTF).empty())
        ShowMessageBox("保存数据出错！", pmInformation);
}

// Saves the department, then its stop-pay state, and reloads both datasets. Code and mode are
// copied at the start, because reloading and ending the edit change the fields and reset mode_. If
// the save is refused, the edit simply goes on.
void TFormJLBM::BitBtnOkClick() {
    const std::string code = Trimmed(EditBMDM->Text());
    const std::string name = Trimmed(EditBMMC->Text());
    const TMode mode = mode_;
    if (!SaveDepartment()) return;
    // Must run before EndDepartmentEdit, which hides the box and clears stopPayShown_.
    SyncDepartmentStopPay(1);
    if (!LoadDepartments()) {
        ShowMessageBox(ReadFailed, pmInformation);
        return;
    }
    LoadEmployees();
    if (vcl::TTreeNode* node = DBTreeBMXX->FindNode(code)) {
        node->MakeVisible();
        // Set before the node is selected, so that the tree's change handler is let through.
        mode_ = mdNone;
        DBTreeBMXX->SetSelected(node);
    }
    EndDepartmentEdit();
    // Called directly as well, since selecting a node need not raise a change, and the saved code
    // may not have been found in the tree.
    DBTreeBMXXChange();
    for (const char* item : {"NAddZY", "PAddZY"}) MenuItem(item).SetEnabled(true);
    // After a new department the next entry opens at once, so several can be typed in a row;
    // Cancel ends the series.
    if (mode == mdAdd) AddDepartmentClick();
    (void)name;
}

// Asks only when something was changed. Nothing has to be undone in the database: calling the
// change handler puts the stored values back into the fields.
void TFormJLBM::BitBtnCancelClick() {
    if (changed_ && ShowMessageBox("当前数据信息已被修改，确定放弃吗？", pmConfirmation,
                                   pbYesNo) != vcl::mrYes)
        return;
    EndDepartmentEdit();
    if (!ClientDataSetBMXX.Active() || ClientDataSetBMXX.IsEmpty()) {
        ClearDepartmentFields();
        SetDepartmentCommands(false);
        return;
    }
    DBTreeBMXXChange();
}

// Deletes a department with everything below it, after a question that says so when there are
// lower departments. The holders are counted before anything is removed, and a failed count stops
// the deletion as well.
void TFormJLBM::DeleteDepartmentClick() {
    const vcl::TTreeNode* node = DBTreeBMXX->Selected();
    const std::string code = SelectedCode();
    if (code.empty()) return;
    // The node cannot be null here, since a missing selection gives an empty code and has already
    // returned.
    const char* question = node->HasChildren() ? "当前部门及其所有下级部门将被彻底删除，确定继续吗？"
                                               : "当前部门将被删除，确定继续吗？";
    if (ShowMessageBox(question, pmConfirmation, pbYesNo) != vcl::mrYes) return;
    // Kept while a payroll record names it or the shared in-use mark (set by the ledger and
    // the fixed-asset books) or the frozen mark is on any department of the subtree.
    wages::TProviderPayrollDatabase db = codes::CodesDatabase();
    int holders = 0;
    try {
        holders = codes::DepartmentHolders(db, Company(), code);
    } catch (const base::Exception&) {
        ShowMessageBox(ReadFailed, pmInformation);
        return;
    }
    if (holders > 0) {
        ShowMessageBox("指定部门中有已经使用或被冻结的职员，不能被删除。", pmConfirmation);
        return;
    }
    if (!codes::DeleteDepartmentTree(db, Company(), code).empty()) {
        ShowMessageBox(DeleteFailed, pmConfirmation);
        return;
    }
    LoadDepartments();
    if (vcl::TTreeNode* root = DBTreeBMXX->Items().GetFirstNode()) {
        root->Expand(false);
        // The deleted node is gone from the rebuilt tree, so the selection goes to the root, which
        // shows the whole company again.
        DBTreeBMXX->SetSelected(root);
    }
    DBTreeBMXXChange();
}

// Stops or resumes pay for the selected department and those below it at once, without the edit
// that SyncDepartmentStopPay belongs to. The refresh afterwards matters because stopped employees
// may drop out of the list and the counts change.
void TFormJLBM::DepartmentPayClick(bool stop) {
    if (!Session().Right(DeptEditRight)) return;
    const std::string code = SelectedCode();
    try {
        wages::TProviderPayrollDatabase db = codes::CodesDatabase();
        codes::SetDepartmentTreeStopPay(db, Company(), Session().gvLBDM, code, stop);
    } catch (const base::Exception&) {
        ShowMessageBox("操作数据库出错！", pmInformation);
        return;
    }
    SpeedItemRefreshClick();
}

// Prepares the editor before it is shown. The current employee, or an empty code when the list is
// empty, is filled in first and then turned into a new entry; the department selected in the tree
// is set last, so it has the final word.
void TFormJLBM::AddEmployeeClick() {
    if (!Session().Right(StaffEditRight)) return;
    TFormBJZYXX editor(nullptr, *this);
    const std::string current =
        ClientDataSetGZZYXX.IsEmpty() ? std::string()
                                      : common::FieldText(ClientDataSetGZZYXX, "zydm");
    editor.FillFromEmployee(current);
    editor.PrepareNewEmployee();
    editor.ApplyEditRights();
    editor.SetDepartmentQuietly(SelectedCode());
    editor.ShowModal();
    ShowCounts(SelectedCode());
    UpdateEmployeeCommands();
}

// Makes no check of the edit right, because a user with the view right may open an employee too;
// ApplyEditRights is called before the editor appears.
void TFormJLBM::ModifyEmployeeClick() {
    if (ClientDataSetGZZYXX.IsEmpty()) return;
    TFormBJZYXX editor(nullptr, *this);
    editor.ShowCurrentEmployee();
    editor.ApplyEditRights();
    editor.ShowModal();
    ShowCounts(SelectedCode());
    UpdateEmployeeCommands();
}

// Deletes the current employee together with his row in a payroll run. Which run that is depends
// on his category, which need not be the one the session works in.
void TFormJLBM::DeleteEmployeeClick() {
    if (!Session().Right(StaffEditRight)) {
        ShowMessageBox("对不起，您没有编辑职员信息的权限。", pmConfirmation);
        return;
    }
    if (ClientDataSetGZZYXX.IsEmpty()) return;
    if (ShowMessageBox("当前职员将被删除，确定继续吗？", pmConfirmation, pbYesNoCancel) !=
        vcl::mrYes)
        return;
    const TPaySession& s = Session();
    const std::string code = common::FieldText(ClientDataSetGZZYXX, "zydm");
    const std::string category = common::FieldText(ClientDataSetGZZYXX, "lbdm");
    wages::TProviderPayrollDatabase db = codes::CodesDatabase();
    int run = s.gvJZCS;
    // The session's run number belongs to its own category. For an employee of another one the
    // latest run of the year is looked up: with the session at run 5 and his category at run 3,
    // run 3 is used, and 0 if the category has none that year.
    if (category != Trimmed(s.gvLBDM)) {
        try {
            run = codes::LatestRunOfYear(db, Company(), s.gvFFND, category).value_or(0);
        } catch (const base::Exception&) {
            ShowMessageBox(ReadFailed, pmInformation);
            return;
        }
    }
    // His records of every category and his row of that run go together.
    if (!codes::DeleteEmployee(db, Company(), code, s.gvFFND, category, run).empty()) {
        ShowMessageBox(DeleteFailed, pmConfirmation);
        return;
    }
    LoadEmployees();
    ShowCounts(SelectedCode());
    UpdateEmployeeCommands();
}

// The dialog is skipped if it could not load its data. The window is refreshed in either case, as
// employees may now belong to other departments.
void TFormJLBM::BatchTransferClick() {
    if (!Session().Right(StaffEditRight)) return;
    TFormcpdd dialog(nullptr);
    if (dialog.Loaded()) dialog.ShowModal();
    SpeedItemRefreshClick();
}

// Reads both datasets again and returns to the department that was selected. An open edit is ended
// first, since the tree it belongs to is about to be rebuilt.
void TFormJLBM::SpeedItemRefreshClick() {
    if (mode_ != mdNone) EndDepartmentEdit();
    // The code is kept and not the node, because Rebuild makes the old node pointers useless.
    const std::string code = SelectedCode();
    common::ShowWaitBox(0, "正在装入数据");
    const bool loaded = LoadDepartments() && LoadEmployees();
    common::HideWaitBox();
    if (!loaded) {
        ShowMessageBox(ReadFailed, pmInformation);
        return;
    }
    if (vcl::TTreeNode* node = code.empty() ? nullptr : DBTreeBMXX->FindNode(code))
        DBTreeBMXX->SetSelected(node);
    ShowCounts(code);
    UpdateEmployeeCommands();
}

// Overwriting from the other side takes time, so the user is asked first. The list is refreshed
// before the closing message, and the new employees are visible when it appears.
void TFormJLBM::CopyStaffIntoPayroll() {
    if (!Session().Right(StaffEditRight)) return;
    if (ShowMessageBox("程序将使用账务的职员信息数据更新工资职员信息，可能需要较长工作时间，"
                       "现在开始进行吗？",
                       pmWarning, pbYesNo) != vcl::mrYes)
        return;
    // The company's staff only; a code any payroll record of the company has is not added.
    wages::TProviderPayrollDatabase db = codes::CodesDatabase();
    const std::string failure = codes::CopyStaffIntoPayroll(db, Company());
    if (!failure.empty()) {
        ShowMessageBox("操作数据库出错！", pmInformation);
        return;
    }
    SpeedItemRefreshClick();
    ShowMessageBox("更新完毕！", pmInformation);
}

void TFormJLBM::CopyPayrollIntoStaff() {
    if (!Session().Right(StaffEditRight)) return;
    if (ShowMessageBox("程序将使用工资的职员信息数据更新账务职员信息，可能需要较长工作时间，"
                       "现在开始进行吗？",
                       pmWarning, pbYesNo) != vcl::mrYes)
        return;
    // The category codes are read before the copy and handed to it; if that read fails, the
    // command ends with nothing written.
    wages::TProviderPayrollDatabase db = codes::CodesDatabase();
    std::vector<std::string> categories;
    try {
        categories = codes::CategoryCodes(db, Company());
    } catch (const base::Exception&) {
        ShowMessageBox(ReadFailed, pmInformation);
        return;
    }
    // The company's employees whose code and identity number fit the staff table whole; a code
    // the company's staff has is skipped.
    if (!codes::CopyPayrollIntoStaff(db, Company(), categories).empty()) {
        ShowMessageBox("操作数据库出错！", pmInformation);
        return;
    }
    SpeedItemRefreshClick();
    ShowMessageBox("更新完毕！", pmInformation);
}

// Translates a picker's list name into a kind of code and returns the name stored for the code, so
// "slBM" looks among the departments. An unknown list, a code that is not found and a failed read
// all give an empty string, and no message is shown.
std::string TFormJLBM::CodeTableName(const std::string& code, const std::string& kind) {
    static const std::pair<const char*, codes::TCodeKind> kinds[] = {
        {"slBM", codes::TCodeKind::Department},   {"slZYLB", codes::TCodeKind::EmployeeType},
        {"slGZLB", codes::TCodeKind::Category},   {"slYH", codes::TCodeKind::Bank},
        {"slfx4", codes::TCodeKind::BudgetSubject},
    };
    for (auto [name, codeKind] : kinds) {
        if (kind != name) continue;
        try {
            wages::TProviderPayrollDatabase db = codes::CodesDatabase();
            const std::optional<codes::TCodeName> found = codes::FindCodeName(db, Company(), codeKind, code);
            return found ? found->name : std::string();
        } catch (const base::Exception&) {
            return {};
        }
    }
    return {};
}

// Lets the window close at once when nothing was changed. No leaves canClose as it came, Yes
// closes only if SaveDepartment succeeds, and any other answer keeps the window open.
void TFormJLBM::FormCloseQuery(bool& canClose) {
    if (mode_ == mdNone || !changed_) return;
    const vcl::TModalResult answer =
        ShowMessageBox("当前数据信息已被修改，确定存盘吗？", pmConfirmation, pbYesNoCancel);
    if (answer == vcl::mrNo) return;
    canClose = answer == vcl::mrYes && SaveDepartment();
}

// Runs once the close is settled: keeps the check box setting, brings the open run in line with
// the employee records, ends the log entry and closes the datasets. The finder is detached first,
// so it does not hold on to a dataset that is being closed.
void TFormJLBM::FormClose() {
    WriteSysIniBool(Options, "IsShowTF", CheckBoxShowTF->Checked());
    FinderZYXX->SetDataSet(nullptr);
    const TPaySession& s = Session();
    // An empty category is the summary category, which has no run of its own to correct.
    if (!s.gvLBDM.empty()) {
        // The open run follows the records: rows of employees who left the category go, the
        // category's employees without a row get one.
        wages::TProviderPayrollDatabase db = codes::CodesDatabase();
        try {
            codes::DeleteRowsOfLeavers(db, OpenRun());
        } catch (const base::Exception&) {
            // The rows stay for the next close of this window.
        }
        // Adding comes after removing, and it is tried even if the removal failed; each step
        // reports for itself, the first silently and this one with a message.
        const std::string failure = codes::FillOpenRun(db, OpenRun(), s.gvShowTF);
        if (!failure.empty()) ShowMessageBox("操作数据库出错！", pmInformation);
    }
    EndOperationLog(logNumber_);
    ClientDataSetGZZYXX.Close();
    ClientDataSetBMXX.Close();
}

// Prints what the grid shows, with the current filter applied. The numbers of the text items
// follow the order set in BuildEmployeeList, where 2 is the company and 3 the person printing.
void TFormJLBM::PrintEmployees(bool preview) {
    FormPrintZYXX->SetGrid(THDBGridZYXX);
    FormPrintZYXX->OtherItems().Items(0).Text = "职员信息一览表";
    FormPrintZYXX->OtherItems().Items(2).Text = "单位:" + Session().gvHSDWMC;
    FormPrintZYXX->OtherItems().Items(3).Text = "打印人:" + Session().gvCZY.Name;
    try {
        FormPrintZYXX->PreparePrint();
        if (preview)
            FormPrintZYXX->Preview();
        else
            FormPrintZYXX->Print();
    } catch (const std::exception&) {
        // Printing errors are not the list's concern.
    }
}

// One of the four rights is enough to open the window; what can be done in it is decided by the
// constructor. An open window is brought forward by its caption, so a second one is not created,
// and the form frees itself when it closes.
void RegisterDepartmentOpener() {
    RegisterOpener("OpenDepartmentsAndEmployees", [] {
        if (!HasAnyRight({DeptEditRight, DeptViewRight, StaffEditRight, StaffViewRight},
                         "对不起,您没有编辑部门信息的权限!"))
            return;
        if (common::BringChildForward(WindowCaption)) return;
        auto* form = new TFormJLBM(common::ChildOwner());
        form->Show();
    });
}

}  // namespace paydesk
