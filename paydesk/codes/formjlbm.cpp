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
#include "paydesk/codes/formcpdd.h"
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

constexpr const char* WindowCaption = "部门设置";
constexpr const char* ReadFailed = "打开数据表出错，请重试。";
constexpr const char* DeleteFailed = "存盘失败，请稍候重试。";
constexpr const char* Options = "OPTIONS";
constexpr int DeptEditRight = 4;
constexpr int DeptViewRight = 5;
constexpr int StaffEditRight = 6;
constexpr int StaffViewRight = 7;

std::string Q(const std::string& text) {
    return base::QuotedStr(text);
}

std::string Company() {
    return Q(Session().gvGSDM);
}

using base::Trimmed;

// A LIKE pattern for the code and every code below it.
std::string Below(const std::string& code) {
    return Q(code + "%");
}

data::TClientDataSet& SelectPub(const std::string& sql) {
    return TDataModuleClient::Select(TDataModuleClient::Instance().ClientDataSetSelectPUB, sql);
}

std::string ScalarText(const std::string& sql, const std::string& column) {
    data::TClientDataSet& rows = SelectPub(sql);
    const std::string value = rows.IsEmpty() ? std::string() : common::FieldText(rows, column);
    rows.Close();
    return value;
}

// The statements run together or not at all; the server's message when they did not.
std::string Write(const std::vector<std::string>& statements) {
    wages::TProviderPayrollDatabase db(
        *TDataModuleClient::Instance().ClientDataSet1.RemoteServer());
    return wages::ExecuteInTransaction(db, statements);
}

std::string OpenRun() {
    const TPaySession& s = Session();
    return " and ffnd=" + Q(s.gvFFND) + " and ffcs=" + std::to_string(s.gvJZCS);
}

// Deletes the open run's rows of the category's stopped employees.
std::string DeleteStoppedRows() {
    const TPaySession& s = Session();
    return "delete GZ_GZ where gsdm=" + Company() + " and lbdm=" + Q(s.gvLBDM) + OpenRun() +
           " and zydm in (select zydm from GZ_ZYXX where gsdm=" + Company() +
           " and lbdm=" + Q(s.gvLBDM) + " and gztf='是')";
}

// Gives each employee of the category who matches the condition (on GZ_ZYXX b) and has no row
// in the open run one with default amounts.
std::string InsertMissingRows(const std::string& condition) {
    const TPaySession& s = Session();
    return "insert into GZ_GZ (gsdm,lbdm,lbmc,lxdm,lxmc,bmdm,bmmc,zydm,zyxm,jsff,yhdm,grzh,"
           "ffDate,ffcs,ffnd,yskmdm,yskmmc,sfzh,zw,zc) select b.gsdm,b.lbdm,b.lbmc,b.lxdm,"
           "b.lxmc,b.bmdm,b.bmmc,b.zydm,b.zyxm,b.jsff,b.dfyhdm,b.grzh," +
           Q(s.gvYWRQ) + "," + std::to_string(s.gvJZCS) + "," + Q(s.gvFFND) +
           ",b.yskmdm,b.yskmmc,b.sfzh,b.zw,b.zc from GZ_ZYXX b where b.gsdm=" + Company() +
           " and b.lbdm=" + Q(s.gvLBDM) + condition +
           " and not exists (select * from GZ_GZ a where a.gsdm=b.gsdm and a.lbdm=b.lbdm and "
           "a.zydm=b.zydm and a.ffnd=" + Q(s.gvFFND) + " and a.ffcs=" +
           std::to_string(s.gvJZCS) + ")";
}

}  // namespace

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
    bool show = false;
    ReadSysIniBool(Options, "IsShowTF", show);
    CheckBoxShowTF->SetChecked(show);
    logNumber_ = BeginOperationLog("建立部门");
    const bool staffEdit = Session().Right(StaffEditRight);
    const bool deptEdit = Session().Right(DeptEditRight);
    SpeedItem("SpeedItemAdd").SetEnabled(staffEdit);
    SpeedItem("SpeedItemDelete").SetEnabled(staffEdit);
    for (const char* name : {"NAddZY", "NModifyZY", "NDeleteZY", "PAddZY", "PModifyZY",
                             "PDeleteZY", "PBatch"})
        MenuItem(name).SetVisible(staffEdit);
    for (const char* name : {"NAddDept", "NModifyDept", "NDeleteDept", "PAddDept",
                             "PModifyDept", "PDeleteDept", "PStopPay", "PResumePay"})
        MenuItem(name).SetVisible(deptEdit);
    FinderZYXX->SetDataSet(&ClientDataSetGZZYXX);
    loaded_ = LoadDepartments() && LoadEmployees();
    common::HideWaitBox();
    if (!loaded_) {
        ShowMessageBox(ReadFailed, pmInformation);
        Release();
        return;
    }
    EndDepartmentEdit();
    ClearDepartmentFields();
    if (vcl::TTreeNode* root = DBTreeBMXX->Items().GetFirstNode()) root->Expand(false);
    for (const char* name : {"NModifyDept", "NDeleteDept", "PModifyDept", "PDeleteDept"})
        MenuItem(name).SetEnabled(false);
    for (vcl::TLabel* count : {LabelTFRS, LabelBMRS, LabelFFRS}) count->SetCaption("0");
    DoCreate();
}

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
    const auto find = [this] { FinderZYXX->Execute(); };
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
    vcl::NewMenuItem(this, PopupMenuBMXX->Items(), "NFirstLevel", "一级展开", [this] {
        DBTreeBMXX->FullCollapse();
        if (vcl::TTreeNode* root = DBTreeBMXX->Items().GetFirstNode()) root->Expand(false);
        DBTreeBMXXChange();
    });
    vcl::NewMenuItem(this, PopupMenuBMXX->Items(), "NAllLevels", "明细展开",
                     [this] { DBTreeBMXX->FullExpand(); });
    vcl::NewMenuItem(this, PopupMenuBMXX->Items(), "NAscending", "升序排列",
                     [this] { DBTreeBMXX->AlphaSort(); });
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
    THBevelSY = new common::TTHBevel(this);
    THBevelSY->SetName("THBevelSY");
    THBevelSY->SetParent(GroupBoxBMXX);
    THBevelSY->SetBounds(90, 90, 70, 26);
    THBevelSY->SetCaption("已使用");
    THBevelSY->SetVisible(false);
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
    EditBMDM->OnKeyPress = [](vcl::TObject*, char& key) {
        const bool letterOrDigit = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') ||
                                   (key >= 'a' && key <= 'z');
        if (!letterOrDigit && key != '\b' && key != '\r') {
            vcl::Beep();
            key = 0;
        }
    };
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
    THDBGridZYXX->OnDblClick = [this](vcl::TObject*) {
        if (!Session().Right(StaffEditRight) && !Session().Right(StaffViewRight)) return;
        if (MenuItem("NModifyZY").Enabled() && !ClientDataSetGZZYXX.IsEmpty())
            ModifyEmployeeClick();
        else if (Session().Right(StaffEditRight))
            AddEmployeeClick();
    };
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

bool TFormJLBM::LoadDepartmentPrintList() {
    // The responsible person and the head count come from the company's own staff.
    try {
        TDataModuleClient::Select(
            ClientDataSetPrintBM,
            "select a.bmdm BMDM,a.bmmc BMMC,a.Tel TEL,SYZT=case a.Syzt when '2' then '已冻结' "
            "when '3' then '已冻结' else '正常' end,FZR=(select z.zyxm from PUBZYXX z where "
            "z.zydm=a.fzrdm and z.gsdm=a.gsdm),CC=(select count(*) from PUBZYXX p where "
            "p.gsdm=a.gsdm and p.bmdm like rtrim(a.bmdm)+'%'),a.fzrdm FZRDM from PUBBMXX a "
            "where a.gsdm=" +
                Company() + " order by a.bmdm");
        return true;
    } catch (const base::Exception&) {
        ClientDataSetPrintBM.Close();
        ShowMessageBox(ReadFailed, pmInformation);
        return false;
    }
}

void TFormJLBM::PrintDepartments(bool preview) {
    if (!LoadDepartmentPrintList()) return;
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

vcl::TSpeedItem& TFormJLBM::SpeedItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TSpeedItem>(*this, name);
}

vcl::TMenuItem& TFormJLBM::MenuItem(const std::string& name) const {
    return vcl::RequireTyped<vcl::TMenuItem>(*this, name);
}

bool TFormJLBM::LoadDepartments() {
    try {
        TDataModuleClient::Select(ClientDataSetBMXX,
                                  "Select gsdm,bmdm,bmmc,fzrdm,tel,JLR_ID,JL_RQ,XGR_ID,XG_RQ,"
                                  "SYZT from PUBBMXX where GSDM=" +
                                      Company() + " order by bmdm");
        DBTreeBMXX->SetFieldCodeRule(Session().gvBMBMFA);
        DBTreeBMXX->SetDataSource(&departments_);
        DBTreeBMXX->Rebuild();
        return true;
    } catch (const base::Exception&) {
        ClientDataSetBMXX.Close();
        return false;
    }
}

bool TFormJLBM::LoadEmployees() {
    const bool filtered = ClientDataSetGZZYXX.Filtered();
    const std::string filter = ClientDataSetGZZYXX.Filter();
    try {
        TDataModuleClient::Select(ClientDataSetGZZYXX,
                                  "Select * from GZ_ZYXX where GSDM=" + Company() +
                                      (CheckBoxShowTF->Checked() ? "" : " and gztf<>'是'") +
                                      " order by zydm");
    } catch (const base::Exception&) {
        ClientDataSetGZZYXX.Close();
        return false;
    }
    // The list keeps its filter across reloads.
    ClientDataSetGZZYXX.SetFilter(filter);
    ClientDataSetGZZYXX.SetFiltered(filtered);
    return true;
}

std::string TFormJLBM::SelectedCode() const {
    const vcl::TTreeNode* node = DBTreeBMXX->Selected();
    if (!node || !node->Parent()) return {};
    return common::TDBTree::NodeCode(node);
}

void TFormJLBM::SetResponsiblePerson(const std::string& code) {
    responsible_ = code;
    std::string name;
    if (!Trimmed(code).empty()) {
        try {
            name = ScalarText("Select ZYXM from GZ_ZYXX where ZYDM=" + Q(code) +
                                  " and GSDM=" + Company(),
                              "ZYXM");
        } catch (const base::Exception&) {
            TDataModuleClient::Instance().ClientDataSetSelectPUB.Close();
        }
    }
    const bool was = filling_;
    filling_ = true;
    SMaskEditFZR->SetText(name);
    filling_ = was;
}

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
        const std::string state = common::FieldText(ClientDataSetBMXX, "syzt");
        THBevelSY->SetVisible(state == "1" || state == "3");
        CheckBoxDJ->SetChecked(state == "2" || state == "3");
    }
    filling_ = false;
}

void TFormJLBM::ShowCounts(const std::string& code) {
    for (vcl::TLabel* count : {LabelTFRS, LabelBMRS, LabelFFRS}) count->SetCaption("0");
    std::string base = "Select count(distinct zydm) CC from GZ_ZYXX where GSDM=" + Company();
    if (!code.empty()) base += " and BMDM like " + Below(code);
    if (!Session().gvLBDM.empty()) base += " and lbdm=" + Q(Session().gvLBDM);
    try {
        const int stopped = std::atoi(ScalarText(base + " and gztf='是'", "CC").c_str());
        const int total = std::atoi(ScalarText(base, "CC").c_str());
        LabelTFRS->SetCaption(std::to_string(stopped));
        LabelBMRS->SetCaption(std::to_string(total));
        LabelFFRS->SetCaption(std::to_string(total - stopped));
    } catch (const base::Exception&) {
        TDataModuleClient::Instance().ClientDataSetSelectPUB.Close();
        ShowMessageBox(ReadFailed, pmInformation);
    }
}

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

void TFormJLBM::UpdateEmployeeCommands() {
    SetEmployeeCommands(ClientDataSetGZZYXX.Active() && !ClientDataSetGZZYXX.IsEmpty());
}

void TFormJLBM::DBTreeBMXXChange() {
    const std::string code = SelectedCode();
    ShowCounts(code);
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
    ClientDataSetGZZYXX.SetFilter("BMDM=" + Q(code + "*"));
    ClientDataSetGZZYXX.SetFiltered(true);
    for (const char* name : {"NAddZY", "PAddZY"}) MenuItem(name).SetEnabled(true);
    UpdateEmployeeCommands();
    SetDepartmentCommands(true);
}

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
    EditBMDM->SetFocus();
}

void TFormJLBM::EndDepartmentEdit() {
    GroupBoxBMXX->SetEnabled(false);
    for (vcl::TEdit* edit : {EditBMDM, EditBMMC, EditDHHM}) edit->SetColor(vcl::clBtnFace);
    BitBtnOk->SetVisible(false);
    BitBtnCancel->SetVisible(false);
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
    mode_ = mdNone;
    changed_ = false;
}

void TFormJLBM::AddDepartmentClick() {
    ClearDepartmentFields();
    mode_ = mdAdd;
    BeginDepartmentEdit();
    EditBMDM->SetReadOnly(false);
    changed_ = false;
    BitBtnOk->SetEnabled(false);
    BitBtnOk->SetDefault(true);
}

void TFormJLBM::ModifyDepartmentClick() {
    if (SelectedCode().empty()) return;
    mode_ = mdModify;
    BeginDepartmentEdit();
    startName_ = Trimmed(EditBMMC->Text());
    EditBMDM->SetReadOnly(true);
    BitBtnOk->SetEnabled(false);
    BitBtnOk->SetDefault(true);
    CheckBoxGZTF->SetVisible(true);
    SyncDepartmentStopPay(0);
}

bool TFormJLBM::DepartmentExists(const std::string& code) {
    try {
        data::TClientDataSet& rows = SelectPub("Select BMDM from PUBBMXX where BMDM=" + Q(code) +
                                               " and GSDM=" + Company());
        const bool found = !rows.IsEmpty();
        rows.Close();
        return found;
    } catch (const base::Exception&) {
        TDataModuleClient::Instance().ClientDataSetSelectPUB.Close();
        ShowMessageBox(ReadFailed, pmInformation);
        return true;
    }
}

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
    if (level <= 1 || level > levels) return true;
    return DepartmentExists(code.substr(0, code.size() - DBTreeBMXX->LevelLength(level - 1)));
}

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
    const bool used = THBevelSY->Visible();
    const std::string state = CheckBoxDJ->Checked() ? (used ? "3" : "2") : (used ? "1" : "0");
    const std::string today = base::FormatDateTime("yyyymmdd", base::Date());
    const std::string who = std::to_string(Session().gvCZY.ID);
    std::vector<std::string> statements;
    if (mode_ == mdModify) {
        statements.push_back("update PUBBMXX set bmmc=" + Q(name) + ",fzrdm=" + Q(responsible_) +
                             ",tel=" + Q(EditDHHM->Text()) + ",syzt=" + Q(state) +
                             ",XGR_ID=" + who + ",XG_RQ=" + Q(today) + " where GSDM=" +
                             Company() + " and BMDM=" + Q(code));
        // A new name follows into the payroll rows of the company, past runs included.
        if (name != startName_)
            for (const char* table : {"GZ_ZYXX", "GZ_GZ"})
                statements.push_back(std::string("update ") + table + " set bmmc=" + Q(name) +
                                     " where gsdm=" + Company() + " and bmdm=" + Q(code));
    } else {
        statements.push_back("insert into PUBBMXX (gsdm,bmdm,bmmc,fzrdm,tel,syzt,JLR_ID,JL_RQ,"
                             "XGR_ID,XG_RQ) values (" +
                             Company() + "," + Q(code) + "," + Q(name) + "," + Q(responsible_) +
                             "," + Q(EditDHHM->Text()) + "," + Q(state) + "," + who + "," +
                             Q(today) + ",-1,'')");
    }
    const std::string failure = Write(statements);
    if (!failure.empty()) {
        ShowMessageBox("存盘失败，请重试。", pmInformation);
        return false;
    }
    return true;
}

void TFormJLBM::SyncDepartmentStopPay(int mode) {
    const std::string code = Trimmed(EditBMDM->Text());
    const TPaySession& s = Session();
    // Only the current category's records of the department: the other categories keep their
    // own pay stops.
    const std::string records = " from GZ_ZYXX where bmdm=" + Q(code) +
                                " and GSDM=" + Company() + " and lbdm=" + Q(s.gvLBDM);
    if (mode == 0) {
        try {
            data::TClientDataSet& all = SelectPub("Select zydm" + records);
            const bool any = !all.IsEmpty();
            all.Close();
            stopPayShown_ = any;
            CheckBoxGZTF->SetVisible(any);
            if (!any) return;
            data::TClientDataSet& paid = SelectPub("Select zydm" + records + " and gztf='否'");
            filling_ = true;
            CheckBoxGZTF->SetChecked(paid.IsEmpty());
            filling_ = false;
            paid.Close();
            stopPayStart_ = CheckBoxGZTF->Checked();
        } catch (const base::Exception&) {
            TDataModuleClient::Instance().ClientDataSetSelectPUB.Close();
            ShowMessageBox(ReadFailed, pmInformation);
        }
        return;
    }
    if (!stopPayShown_ || CheckBoxGZTF->Checked() == stopPayStart_) return;
    const bool stop = CheckBoxGZTF->Checked();
    std::vector<std::string> statements{"update GZ_ZYXX set gztf=" + Q(stop ? "是" : "否") +
                                        " where gsdm=" + Company() + " and lbdm=" + Q(s.gvLBDM) +
                                        " and bmdm=" + Q(code)};
    if (stop && !s.gvShowTF) statements.push_back(DeleteStoppedRows());
    if (!stop)
        statements.push_back(InsertMissingRows(" and b.gztf='否' and b.bmdm=" + Q(code)));
    if (!Write(statements).empty()) ShowMessageBox("保存数据出错！", pmInformation);
}

void TFormJLBM::BitBtnOkClick() {
    const std::string code = Trimmed(EditBMDM->Text());
    const std::string name = Trimmed(EditBMMC->Text());
    const TMode mode = mode_;
    if (!SaveDepartment()) return;
    SyncDepartmentStopPay(1);
    if (!LoadDepartments()) {
        ShowMessageBox(ReadFailed, pmInformation);
        return;
    }
    LoadEmployees();
    if (vcl::TTreeNode* node = DBTreeBMXX->FindNode(code)) {
        node->MakeVisible();
        mode_ = mdNone;
        DBTreeBMXX->SetSelected(node);
    }
    EndDepartmentEdit();
    DBTreeBMXXChange();
    for (const char* item : {"NAddZY", "PAddZY"}) MenuItem(item).SetEnabled(true);
    if (mode == mdAdd) AddDepartmentClick();
    (void)name;
}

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

void TFormJLBM::DeleteDepartmentClick() {
    const vcl::TTreeNode* node = DBTreeBMXX->Selected();
    const std::string code = SelectedCode();
    if (code.empty()) return;
    const char* question = node->HasChildren() ? "当前部门及其所有下级部门将被彻底删除，确定继续吗？"
                                               : "当前部门将被删除，确定继续吗？";
    if (ShowMessageBox(question, pmConfirmation, pbYesNo) != vcl::mrYes) return;
    // Kept while a payroll record names it or the shared in-use mark (set by the ledger and
    // the fixed-asset books) or the frozen mark is on any department of the subtree.
    int holders = 0;
    try {
        holders = std::atoi(ScalarText("Select count(*) cc from GZ_ZYXX where GSDM=" + Company() +
                                           " and BMDM like " + Below(code),
                                       "cc")
                                .c_str()) +
                  std::atoi(ScalarText("Select count(*) cc from PUBBMXX where GSDM=" +
                                           Company() + " and BMDM like " + Below(code) +
                                           " and syzt in ('1','2','3')",
                                       "cc")
                                .c_str());
    } catch (const base::Exception&) {
        TDataModuleClient::Instance().ClientDataSetSelectPUB.Close();
        ShowMessageBox(ReadFailed, pmInformation);
        return;
    }
    if (holders > 0) {
        ShowMessageBox("指定部门中有已经使用或被冻结的职员，不能被删除。", pmConfirmation);
        return;
    }
    std::vector<std::string> statements;
    for (const char* table : {"PUBBMXX", "PUBZYXX", "GZ_ZYXX"})
        statements.push_back(std::string("Delete ") + table + " where BMDM like " + Below(code) +
                             " and GSDM=" + Company());
    if (!Write(statements).empty()) {
        ShowMessageBox(DeleteFailed, pmConfirmation);
        return;
    }
    LoadDepartments();
    if (vcl::TTreeNode* root = DBTreeBMXX->Items().GetFirstNode()) {
        root->Expand(false);
        DBTreeBMXX->SetSelected(root);
    }
    DBTreeBMXXChange();
}

void TFormJLBM::DepartmentPayClick(bool stop) {
    if (!Session().Right(DeptEditRight)) return;
    const std::string code = SelectedCode();
    try {
        TDataModuleClient::Execute(
            TDataModuleClient::Instance().ClientDataSetDynamicPUB,
            "update gz_zyxx set gztf=" + Q(stop ? "是" : "否") + " where gsdm=" + Company() +
                " and lbdm=" + Q(Session().gvLBDM) + " and bmdm like " + Below(code));
    } catch (const base::Exception&) {
        ShowMessageBox("操作数据库出错！", pmInformation);
        return;
    }
    SpeedItemRefreshClick();
}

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

void TFormJLBM::ModifyEmployeeClick() {
    if (ClientDataSetGZZYXX.IsEmpty()) return;
    TFormBJZYXX editor(nullptr, *this);
    editor.ShowCurrentEmployee();
    editor.ApplyEditRights();
    editor.ShowModal();
    ShowCounts(SelectedCode());
    UpdateEmployeeCommands();
}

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
    int run = s.gvJZCS;
    if (category != Trimmed(s.gvLBDM)) {
        try {
            run = std::atoi(ScalarText("Select Max(ffcs) MaxFFCS From Gz_Gz Where gsdm=" +
                                           Company() + " and ffnd=" + Q(s.gvFFND) +
                                           " and lbdm=" + Q(category),
                                       "MaxFFCS")
                                .c_str());
        } catch (const base::Exception&) {
            TDataModuleClient::Instance().ClientDataSetSelectPUB.Close();
            ShowMessageBox(ReadFailed, pmInformation);
            return;
        }
    }
    // His records of every category and his row of that run go together.
    if (!Write({"delete GZ_ZYXX where gsdm=" + Company() + " and zydm=" + Q(code),
                "Delete Gz_Gz Where zydm=" + Q(code) + " and gsdm=" + Company() +
                    " and ffnd=" + Q(s.gvFFND) + " and lbdm=" + Q(category) +
                    " and ffcs=" + std::to_string(run)})
             .empty()) {
        ShowMessageBox(DeleteFailed, pmConfirmation);
        return;
    }
    LoadEmployees();
    ShowCounts(SelectedCode());
    UpdateEmployeeCommands();
}

void TFormJLBM::BatchTransferClick() {
    if (!Session().Right(StaffEditRight)) return;
    TFormcpdd dialog(nullptr);
    if (dialog.Loaded()) dialog.ShowModal();
    SpeedItemRefreshClick();
}

void TFormJLBM::SpeedItemRefreshClick() {
    if (mode_ != mdNone) EndDepartmentEdit();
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

void TFormJLBM::CopyStaffIntoPayroll() {
    if (!Session().Right(StaffEditRight)) return;
    if (ShowMessageBox("程序将使用账务的职员信息数据更新工资职员信息，可能需要较长工作时间，"
                       "现在开始进行吗？",
                       pmWarning, pbYesNo) != vcl::mrYes)
        return;
    // The company's staff only; a code any payroll record of the company has is not added.
    const std::string failure = Write(
        {"insert into GZ_ZYXX (gsdm,lbdm,lbmc,bmdm,bmmc,lxdm,lxmc,zw,xl,dzrq,zydm,zyxm,xb,zjm,"
         "sfzh) select p.gsdm,'01','普通工资类别',p.bmdm,isnull((select b.bmmc from PUBBMXX b "
         "where b.gsdm=p.gsdm and b.bmdm=p.bmdm),''),' ',' ',p.zw,p.whcd,p.dzrq,p.zydm,p.zyxm,"
         "p.xb,p.zjm,p.sfzh from PUBZYXX p where p.gsdm=" +
             Company() +
             " and not exists (select * from GZ_ZYXX z where z.gsdm=p.gsdm and z.zydm=p.zydm)",
         "update GZ_ZYXX set zyxm=p.zyxm,bmdm=p.bmdm,xb=p.xb,zjm=p.zjm from GZ_ZYXX, PUBZYXX p "
         "where GZ_ZYXX.gsdm=" +
             Company() + " and p.gsdm=GZ_ZYXX.gsdm and p.zydm=GZ_ZYXX.zydm"});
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
    std::vector<std::string> statements;
    try {
        data::TClientDataSet& categories =
            SelectPub("select lbdm from GZ_GZLB where gsdm=" + Company());
        // The company's employees whose code and identity number fit the staff table whole;
        // a code the company's staff has is skipped.
        for (categories.First(); !categories.Eof(); categories.Next())
            statements.push_back(
                "insert into pubzyxx (gsdm,bmdm,zydm,zyxm,xb,zjm,zw,whcd,zylb,sfzh) select "
                "gsdm,bmdm,zydm,zyxm,xb,' ',isnull(zw,''),isnull(xl,''),' ',sfzh from gz_zyxx a "
                "where a.gsdm=" +
                Company() + " and a.lbdm=" + Q(common::FieldText(categories, "lbdm")) +
                " and datalength(rtrim(a.zydm))<=6 and datalength(rtrim(a.sfzh))<=18 and not "
                "exists (select * from pubzyxx p where p.gsdm=a.gsdm and p.zydm=a.zydm)");
        categories.Close();
    } catch (const base::Exception&) {
        TDataModuleClient::Instance().ClientDataSetSelectPUB.Close();
        ShowMessageBox(ReadFailed, pmInformation);
        return;
    }
    if (!Write(statements).empty()) {
        ShowMessageBox("操作数据库出错！", pmInformation);
        return;
    }
    SpeedItemRefreshClick();
    ShowMessageBox("更新完毕！", pmInformation);
}

std::string TFormJLBM::CodeTableName(const std::string& code, const std::string& kind) {
    struct TTable {
        const char* Kind;
        const char* Sql;
        const char* Name;
    };
    static const TTable tables[] = {
        {"slBM", "Select bmmc from PUBBMXX where BMDM=", "bmmc"},
        {"slZYLB", "Select lxmc from GZ_Zylx where lxdm=", "lxmc"},
        {"slGZLB", "Select lbmc from GZ_gzlb where lbdm=", "lbmc"},
        {"slYH", "Select yhname from GZ_Yh where yhdm=", "yhname"},
        {"slfx4", "Select fzmc from Gl_Fzxzl where lbdm='4' and fzdm=", "fzmc"},
    };
    for (const TTable& table : tables) {
        if (kind != table.Kind) continue;
        try {
            return ScalarText(table.Sql + Q(code) + " and GSDM=" + Company(), table.Name);
        } catch (const base::Exception&) {
            TDataModuleClient::Instance().ClientDataSetSelectPUB.Close();
            return {};
        }
    }
    return {};
}

void TFormJLBM::FormCloseQuery(bool& canClose) {
    if (mode_ == mdNone || !changed_) return;
    const vcl::TModalResult answer =
        ShowMessageBox("当前数据信息已被修改，确定存盘吗？", pmConfirmation, pbYesNoCancel);
    if (answer == vcl::mrNo) return;
    canClose = answer == vcl::mrYes && SaveDepartment();
}

void TFormJLBM::FormClose() {
    WriteSysIniBool(Options, "IsShowTF", CheckBoxShowTF->Checked());
    FinderZYXX->SetDataSet(nullptr);
    const TPaySession& s = Session();
    if (!s.gvLBDM.empty()) {
        // The open run follows the records: rows of employees who left the category go, the
        // category's employees without a row get one.
        try {
            TDataModuleClient::Execute(
                TDataModuleClient::Instance().ClientDataSetDynamicPUB,
                "delete gz_gz where lbdm=" + Q(s.gvLBDM) + OpenRun() + " and gsdm=" + Company() +
                    " and zydm not in (select distinct zydm from gz_zyxx where "
                    "gz_zyxx.lbdm=gz_gz.lbdm and gz_zyxx.gsdm=gz_gz.gsdm)");
        } catch (const base::Exception&) {
            // The rows stay for the next close of this window.
        }
        std::vector<std::string> statements{InsertMissingRows("")};
        if (!s.gvShowTF) statements.push_back(DeleteStoppedRows());
        const std::string failure = Write(statements);
        if (!failure.empty()) ShowMessageBox("操作数据库出错！", pmInformation);
    }
    EndOperationLog(logNumber_);
    ClientDataSetGZZYXX.Close();
    ClientDataSetBMXX.Close();
}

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
