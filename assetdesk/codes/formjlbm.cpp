/*
 * Runs the window that maintains departments in a tree and the staff of the selected department in
 * a grid. A tree click leads to ShowDepartment, which fills the entry boxes from departments_ and
 * reloads staff_. mode_ switches between browsing and entry: EnterEntry locks the tree, grid and
 * toolbar, OkClick checks and writes the entry, and LeaveEntry unlocks them, after which
 * ShowDepartment must run to bring boxes and menu items back in line with the selection. pending_
 * records unsaved input, and filling_ keeps changes made by code from being counted as such.
 */
#include "assetdesk/codes/formjlbm.h"

#include "assetdesk/codes/assetpickers.h"
#include "assetdesk/codes/codelistprint.h"
#include "assetdesk/codes/coderule.h"
#include "assetdesk/codes/codetableform.h"
#include "assetdesk/codes/codetreemenu.h"
#include "assetdesk/codes/commandmenuitems.h"
#include "assetdesk/codes/departmenttree.h"
#include "assetdesk/codes/formbjzyxx.h"
#include "assetdesk/codes/formeditbmfjcode.h"
#include "assetdesk/cards/providercarddatabase.h"
#include "assetdesk/codetables/departmentstaff.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/dmclientpub.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "common/controls/dbtree.h"
#include "common/controls/finder.h"
#include "common/controls/gridlayout.h"
#include "common/controls/smaskedit.h"
#include "common/controls/thbevel.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/pickers/formlistselectdm.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/base/strutils.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/place.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

namespace {

// Indexes into Session().FunctionRights. The two edit rights gate adding and deleting of
// departments and staff.
constexpr int DeptEditRight = 6;
constexpr int DeptViewRight = 7;
constexpr int StaffEditRight = 8;
constexpr int StaffViewRight = 9;
constexpr const char* ReadFailed = "打开数据表出错，请重试。";
constexpr const char* SaveFailed = "存盘失败，请重试。";

TFormJLBM* instance = nullptr;

using base::Trimmed;

const std::string& Company() {
    return Session().GszCompanyCode;
}

bool LetterOrDigit(char key) {
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
}

// Tells the operator what is wrong with the entry, then puts the cursor in the box to correct.
// With a null focus the message alone is shown.
void Confirm(const std::string& text, vcl::TWinControl* focus) {
    vcl::MessageDlg(text, vcl::mtConfirmation, {vcl::mbOK});
    if (focus) focus->SetFocus();
}

}  // namespace

TFormJLBM::TFormJLBM(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetFormStyle(vcl::fsMDIChild);
    SetName("FormJLBM");
    // Return in a box moves to the next one.
    SetEnterMovesFocus(true);
    SetCaption(Caption);
    SetBounds(0, 0, 780, 520);
    multitier::TSocketConnection* connection = &TDataModuleConnect::Instance().Connection();
    common::BindToProvider(departments_, connection, "ProviderTempBrel");
    common::BindToProvider(staff_, connection, "ProviderSelect");
    // save_ is not opened here; it lends its RemoteServer to Lookups, RenameTriggerPresent and the
    // calls that write departments.
    common::BindToProvider(save_, connection, "ProviderSave");
    treeSource_.SetDataSet(&departments_);
    staffSource_.SetDataSet(&staff_);
    Build();
    instance = this;
    // The setting is shared beyond this form, so the old value is kept and the close handler puts
    // it back.
    savedGridFormat_ = common::GblAutoSaveGridFormat;
    common::GblAutoSaveGridFormat = false;
    logRow_ = BeginOperationLog("建立部门");
    OnCloseQuery = [this](vcl::TObject*, bool& canClose) { CloseQuery(canClose); };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        // Cleared before the data sets close, so that closing them cannot run the handler on a
        // tree that is being taken down.
        DBTreeBMXX->OnChanging = nullptr;
        EndOperationLog(logRow_);
        staff_.Close();
        departments_.Close();
        common::GblAutoSaveGridFormat = savedGridFormat_;
        // The form frees itself on closing; OpenDepartments keeps no pointer to it.
        action = vcl::caFree;
    };
    try {
        ReloadDepartments("");
        ReloadStaff();
    } catch (const std::exception&) {
        vcl::MessageDlg(ReadFailed, vcl::mtInformation, {vcl::mbOK});
        // A failed first read does not leave the constructor as an exception. The form is
        // completed, and OpenDepartments asks OpenFailed and releases it.
        openFailed_ = true;
    }
    // Gives the boxes and buttons their first browsing state, after the load so that
    // UpdateStaffCommands sees the row counts.
    LeaveEntry();
    if (!openFailed_) ClickCode("");
    DoCreate();
}

TFormJLBM::~TFormJLBM() {
    // A newer form may have taken over instance, and its pointer must then stay.
    if (instance == this) instance = nullptr;
}

TFormJLBM* TFormJLBM::Instance() {
    return instance;
}

void TFormJLBM::Build() {
    auto button = [this](const char* name, const char* caption, const char* hint, int left,
                         void (TFormJLBM::*handler)()) {
        auto* b = vcl::NewButton(this, this, name, caption, left, 4, 64, 28,
                                 [this, handler] { (this->*handler)(); });
        b->SetHint(hint);
        return b;
    };
    SpeedItemAdd = button("SpeedItemAdd", "增加", "增加新的职员", 4, &TFormJLBM::StaffAddClick);
    SpeedItemDelete =
        button("SpeedItemDelete", "删除", "删除职员", 72, &TFormJLBM::StaffDeleteClick);
    SpeedItemFind = button("SpeedItemFind", "查找", "查找指定的部门", 140, &TFormJLBM::FindClick);
    SpeedItemFilter =
        button("SpeedItemFilter", "筛选", "组合条件筛选", 208, &TFormJLBM::FilterClick);
    SpeedItemRestore =
        button("SpeedItemRestore", "恢复", "取消筛选结果", 276, &TFormJLBM::RestoreClick);
    SpeedItemRefresh =
        button("SpeedItemRefresh", "刷新", "刷新数据", 344, &TFormJLBM::RefreshClick);
    // PrintStaff takes arguments and does not fit the member pointer. The next line must replace
    // the handler made from nullptr, because calling through it would be undefined.
    SpeedItemPreview = button("SpeedItemPreview", "预览", "打印预览", 412, nullptr);
    SpeedItemPreview->OnClick = [this](vcl::TObject*) { PrintStaff(true, false); };
    SpeedItemPrint = button("SpeedItemPrint", "打印", "打印", 480, nullptr);
    SpeedItemPrint->OnClick = [this](vcl::TObject*) { PrintStaff(false, false); };
    SpeedItemExit = button("SpeedItemExit", "退出", "退出部门设置", 548, &TFormJLBM::Close);
    FinderZYXX = new common::TFinder(this);
    FinderZYXX->SetName("FinderZYXX");
    FinderZYXX->SetCaption("查找职员");
    FinderZYXX->SetCodeFldName("ZYDM");
    FinderZYXX->SetNameFldName("ZYXM");
    // The staff columns are fixed-width: the finder compares the codes and names without
    // their padding, which the data set's own Locate would not.
    FinderZYXX->OnStartFind = [this](vcl::TObject*, const std::string& field,
                                     const std::string& value, bool& found) {
        found = FindStaff(field, value, FinderZYXX->PrefixSearch());
    };

    LabelBMFJ = new vcl::TLabel(this);
    LabelBMFJ->SetName("LabelBMFJ");
    LabelBMFJ->SetParent(this);
    LabelBMFJ->SetCaption("部门分级：" + Session().GszDeptCodeRule);
    LabelBMFJ->SetBounds(8, 40, 240, 18);

    DBTreeBMXX = NewDepartmentTree(this, "所有部门");
    DBTreeBMXX->SetBounds(8, 60, 240, 420);
    DBTreeBMXX->OnClick = [this](vcl::TObject*) { TreeClick(); };
    PopupMenuTree = new TCodeTreeMenu(this, *DBTreeBMXX);
    PopupMenuTree->AddItem("NLine2", "-", nullptr);
    NAddDept =
        PopupMenuTree->AddItem("NAddDept", "增加部门(&N)", [this](vcl::TObject*) { AddClick(); });
    NModifyDept = PopupMenuTree->AddItem("NModifyDept", "修改部门(&C)",
                                         [this](vcl::TObject*) { ModifyClick(); });
    NDeleteDept = PopupMenuTree->AddItem("NDeleteDept", "删除部门(&R)",
                                         [this](vcl::TObject*) { DeleteClick(); });
    NScheme = PopupMenuTree->AddItem("NScheme", "修改部门分级代码",
                                     [this](vcl::TObject*) { SchemeClick(); });
    BuildEntry();
    BuildMenu();

    THDBGridZYXX = new common::TTHDBGrid(this);
    THDBGridZYXX->SetName("THDBGridZYXX");
    THDBGridZYXX->SetParent(this);
    THDBGridZYXX->SetBounds(256, 196, 512, 284);
    THFilterZYXX = new common::TTHFilter(this);
    THFilterZYXX->SetName("THFilterZYXX");
    THFilterZYXX->SetHelpContext("Scribble10019");
    for (auto [name, caption] : {std::pair{"ZYDM", "职员代码"},
                                 {"ZYXM", "职员姓名"},
                                 {"ZJM", "助记码"},
                                 {"BMDM", "部门代码"},
                                 {"SFZH", "身份证号"},
                                 {"ZW", "职务"},
                                 {"TEL", "电话"},
                                 {"EMAIL", "EMail 地址"},
                                 {"WHCD", "文化程度"},
                                 {"BZ", "备注信息"}}) {
        common::TGridCol* column = THFilterZYXX->GridCols().Add();
        column->SetColName(name);
        column->SetCaption(caption);
        column->SetDataTypePro(common::dpString);
        column->SetWidth(80);
    }
    THFilterZYXX->DBGrid = THDBGridZYXX;
    THFilterZYXX->OnFilter = [this](vcl::TObject*, const std::string& condition) {
        // Filtering is off while the condition changes, so the rows are evaluated once the new
        // text is in place. An empty condition leaves it off and shows the rows unfiltered.
        staff_.SetFiltered(false);
        staff_.SetFilter(condition);
        staff_.SetFiltered(!condition.empty());
        UpdateStaffCommands();
    };
    THFilterZYXX->BuildGridColumns();
    THDBGridZYXX->SetDataSource(&staffSource_);
    THDBGridZYXX->OnDblClick = [this](vcl::TObject*) {
        if (CanEditStaff() || Session().FunctionRights.at(StaffViewRight)) StaffModifyClick();
    };
}

void TFormJLBM::BuildMenu() {
    TCommandMenuItems m(this);
    auto* menu = new vcl::TMainMenu(this);
    menu->SetName("MainMenu");
    auto run = [this](void (TFormJLBM::*handler)()) {
        return [this, handler](vcl::TObject*) { (this->*handler)(); };
    };
    vcl::TMenuItem* file = m.Add(menu->Items(), "NFile", "文件(&F)", "", nullptr);
    m.Add(file, "NStaffPreview", "职员打印预览(&R)", "Ctrl+R", nullptr,
          [this](vcl::TObject*) { PrintStaff(true, true); });
    m.Add(file, "NStaffPrint", "职员打印(&P)", "Ctrl+P", nullptr,
          [this](vcl::TObject*) { PrintStaff(false, true); });
    m.Add(file, "NDeptPreview", "部门打印预览", "", nullptr,
          [this](vcl::TObject*) { PrintDepartments(true); });
    m.Add(file, "NDeptPrint", "部门打印", "", nullptr,
          [this](vcl::TObject*) { PrintDepartments(false); });
    m.Add(file, "NExit", "退出(&X)", "Ctrl+X", SpeedItemExit);
    vcl::TMenuItem* edit = m.Add(menu->Items(), "NRun", "执行(&R)", "", nullptr);
    // The form keeps no pointers to these department and staff items, so EnterEntry cannot disable
    // them. AddClick, ModifyClick, DeleteClick and the staff handlers therefore test mode_
    // themselves.
    m.Add(edit, "NMenuAddDept", "增加部门(&N)", "", nullptr, run(&TFormJLBM::AddClick));
    m.Add(edit, "NMenuModifyDept", "修改部门(&C)", "", nullptr, run(&TFormJLBM::ModifyClick));
    m.Add(edit, "NMenuDeleteDept", "删除部门(&R)", "", nullptr, run(&TFormJLBM::DeleteClick));
    m.Add(edit, "NMenuScheme", "修改部门代码分级", "", nullptr, run(&TFormJLBM::SchemeClick));
    m.Add(edit, "NMenuLine", "-", "", nullptr);
    m.Add(edit, "NStaffAdd", "增加职员(&A)", "Ctrl+A", nullptr, run(&TFormJLBM::StaffAddClick));
    m.Add(edit, "NStaffModify", "修改职员(&E)", "Ctrl+E", nullptr,
          run(&TFormJLBM::StaffModifyClick));
    m.Add(edit, "NStaffDelete", "删除职员(&D)", "Ctrl+D", nullptr,
          run(&TFormJLBM::StaffDeleteClick));
    m.Add(edit, "NFind", "查找(&L)", "Ctrl+L", SpeedItemFind);
    m.Add(edit, "NFilter", "筛选选项(&F)", "", SpeedItemFilter);
    m.Add(edit, "NRestore", "恢复(&U)", "", SpeedItemRestore);
    m.Add(edit, "NRefresh", "刷新(&R)", "F5", SpeedItemRefresh);
    SetMenu(menu);
    staffPrint_ =
        std::make_unique<TCodeListPrint>(this, "ZYXX", "职员信息表", vcl::poLandscape, 40,
                                         std::vector<TListColumn>{{"zydm", "职员代码", 70},
                                                                  {"zyxm", "职员姓名", 90},
                                                                  {"zjm", "助记码", 60},
                                                                  {"bmdm", "部门代码", 70},
                                                                  {"zw", "职务", 70},
                                                                  {"tel", "电话", 120}});
    deptPrint_ =
        std::make_unique<TCodeListPrint>(this, "BMXX", "部门信息表", vcl::poPortrait, 33,
                                         std::vector<TListColumn>{{"bmdm", "部门代码", 80},
                                                                  {"bmmc", "部门名称", 150},
                                                                  {"fzr", "负责人姓名", 90},
                                                                  {"tel", "电话号码", 80},
                                                                  {"syzt", "使用状态", 80}});
}

// Does nothing while an entry is open. The select comes from StaffListing, so the print follows
// the selected department but holds no condition set with the filter. withSetup is true from the
// menu and false from the toolbar.
void TFormJLBM::PrintStaff(bool preview, bool withSetup) {
    if (mode_ != TMode::Browse) return;
    staffPrint_->Run(StaffListing(), preview, withSetup);
}

void TFormJLBM::PrintDepartments(bool preview) {
    if (mode_ != TMode::Browse) return;
    deptPrint_->Run(DepartmentPrintSelect(Company()), preview, true);
}

void TFormJLBM::BuildEntry() {
    GroupBoxBMXX = new vcl::TGroupBox(this);
    GroupBoxBMXX->SetName("GroupBoxBMXX");
    GroupBoxBMXX->SetParent(this);
    GroupBoxBMXX->SetCaption(" 部门信息(&D) ");
    GroupBoxBMXX->SetBounds(256, 40, 512, 148);
    auto label = [this](const char* name, const char* caption, int left, int top) {
        auto* l = new vcl::TLabel(this);
        l->SetName(name);
        l->SetParent(GroupBoxBMXX);
        l->SetCaption(caption);
        l->SetBounds(left, top + 3, 64, 18);
    };
    auto edit = [this](vcl::TCustomEdit* e, const char* name, int left, int top) {
        e->SetName(name);
        e->SetParent(GroupBoxBMXX);
        e->SetBounds(left, top, 160, 22);
        // Text set by code can arrive here as well as typed text; filling_ lets EntryChanged tell
        // the two apart.
        e->OnChange = [this, e](vcl::TObject*) { EntryChanged(e); };
    };
    label("LabelBMDM", "部门代码", 12, 28);
    edit(EditBMDM = new vcl::TEdit(this), "EditBMDM", 80, 28);
    label("LabelBMMC", "部门名称", 256, 28);
    edit(EditBMMC = new vcl::TEdit(this), "EditBMMC", 324, 28);
    label("LabelFZR", "负责人", 12, 60);
    edit(SMaskEditFZR = new common::TSMaskEdit(this), "SMaskEditFZR", 80, 60);
    // The box shows the name of the person chosen with its button (or F2); nothing is typed
    // into it, so that the code held with it always belongs to the name shown.
    SMaskEditFZR->SetEditorEnabled(false);
    SMaskEditFZR->OnKeyPress = [](vcl::TObject*, char& key) {
        if (key != '\r' && key != 27) key = 0;
    };
    // Delete comes as a key-down without a character, so the key-press handler above cannot stop
    // it.
    SMaskEditFZR->OnKeyDown = [](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        if (key == vcl::VK_DELETE) key = 0;
    };
    SMaskEditFZR->OnButtonClick = [this](vcl::TObject*) { ResponsibleButtonClick(); };
    label("LabelDHHM", "电话号码", 256, 60);
    edit(EditDHHM = new vcl::TEdit(this), "EditDHHM", 324, 60);
    EditBMDM->OnKeyPress = [](vcl::TObject*, char& key) {
        if (key != '\b' && key != '\r' && key != 27 && !LetterOrDigit(key)) key = 0;
    };
    EditDHHM->OnKeyPress = [](vcl::TObject*, char& key) {
        if (key == '\b' || key == '\r' || (key >= '0' && key <= '9') || key == '_') return;
        key = 0;
        vcl::MessageDlg("请输入数字或下画线。", vcl::mtInformation, {vcl::mbOK});
    };
    THBevelSY = new common::TTHBevel(this);
    THBevelSY->SetName("THBevelSY");
    THBevelSY->SetParent(GroupBoxBMXX);
    THBevelSY->SetCaption("已使用");
    THBevelSY->Font().SetColor(vcl::clRed);
    THBevelSY->SetBounds(12, 100, 80, 24);
    CheckBoxDJ = new vcl::TCheckBox(this);
    CheckBoxDJ->SetName("CheckBoxDJ");
    CheckBoxDJ->SetParent(GroupBoxBMXX);
    CheckBoxDJ->SetCaption("冻结");
    CheckBoxDJ->SetBounds(100, 102, 60, 20);
    // The box stays hidden but still carries the frozen half of the state: ShowDepartment ticks it
    // and WriteDepartment reads it, so a frozen department remains frozen after its name is
    // changed.
    CheckBoxDJ->SetVisible(false);
    CheckBoxDJ->OnClick = [this](vcl::TObject*) { EntryChanged(CheckBoxDJ); };
    auto bitBtn = [this](const char* name, const char* caption, int left) {
        return vcl::NewButton<vcl::TBitBtn>(this, GroupBoxBMXX, name, caption, left, 100, 80, 28);
    };
    BitBtnOk = bitBtn("BitBtnOk", "确定(&O)", 324);
    BitBtnOk->OnClick = [this](vcl::TObject*) { OkClick(); };
    BitBtnCancel = bitBtn("BitBtnCancel", "取消(&C)", 412);
    BitBtnCancel->OnClick = [this](vcl::TObject*) { CancelClick(); };
}

bool TFormJLBM::CanEditDepartments() const {
    return Session().FunctionRights.at(DeptEditRight);
}

bool TFormJLBM::CanEditStaff() const {
    return Session().FunctionRights.at(StaffEditRight);
}

std::string TFormJLBM::StaffSelect() const {
    return assetdesk::StaffSelect(Company());
}

// Returns an empty string when nothing is selected and also for a top node, which has no parent
// and is not a department itself. Callers that change a department must treat empty as nothing to
// work on.
std::string TFormJLBM::SelectedDepartment() const {
    const vcl::TTreeNode* node = DBTreeBMXX->Selected();
    if (!node || !node->Parent()) return "";
    return common::TDBTree::NodeCode(node);
}

// Reads the list anew and selects the node of code; an empty or unknown code falls back to the
// first node. The entry boxes are not filled here, so callers go on to ShowDepartment or
// ClickCode.
void TFormJLBM::ReloadDepartments(const std::string& code) {
    // The tree is detached while the rows are exchanged, so it does not follow a data set that is
    // closed or half loaded.
    DBTreeBMXX->SetDataSource(nullptr);
    departments_.Close();
    departments_.SetData(departments_.DataRequest(data::Variant(DepartmentListSelect(Company()))));
    DBTreeBMXX->SetDataSource(&treeSource_);
    DBTreeBMXX->FullExpand();
    vcl::TTreeNode* node = code.empty() ? nullptr : DBTreeBMXX->FindNode(code);
    if (!node) node = DBTreeBMXX->Items().GetFirstNode();
    DBTreeBMXX->SetSelected(node);
}

// Shared by ReloadStaff and PrintStaff, so grid and print draw on the same department. At the top
// node the department code passed on is empty.
std::string TFormJLBM::StaffListing() const {
    return StaffListSelect(Company(), SelectedDepartment());
}

// The tree's selection must be set first, because StaffListing reads it.
void TFormJLBM::ReloadStaff() {
    staff_.Close();
    staff_.SetData(staff_.DataRequest(data::Variant(StaffListing())));
    UpdateStaffCommands();
}

// Deleting needs a staff row, while adding needs a department to put the new person in. Runs after
// a reload, a filter change and a switch of mode_, since these change the answer.
void TFormJLBM::UpdateStaffCommands() {
    const bool rows = staff_.Active() && staff_.RecordCount() > 0;
    const bool edit = CanEditStaff() && mode_ == TMode::Browse;
    SpeedItemAdd->SetEnabled(edit && departments_.RecordCount() > 0);
    SpeedItemDelete->SetEnabled(edit && rows);
}

// Sets the code and the name shown together, so that WriteDepartment, which saves responsible_ and
// not the text, stores the person the operator sees. An empty code clears the box without asking
// the server. The SetText at the end can raise OnChange, which is how a person picked with the
// button marks the entry as changed.
void TFormJLBM::SetResponsible(const std::string& staffCode) {
    responsible_ = Trimmed(staffCode);
    std::string name;
    if (!responsible_.empty()) {
        TProviderCardDatabase db = Lookups();
        name = StaffName(db, Company(), responsible_);
    }
    SMaskEditFZR->SetText(name);
}

void TFormJLBM::ResponsibleButtonClick() {
    const auto chosen = common::TFormListSelectDM::SelectFromCodeList(AssetPickerScope(), "slGR",
                                                                      "", false, "", false, 2);
    // No choice or an empty list keeps the present person.
    if (chosen && !chosen->empty()) SetResponsible(chosen->front());
}

// An empty code stands for the first node; a code that is not in the tree changes nothing.
void TFormJLBM::ClickCode(const std::string& code) {
    vcl::TTreeNode* node =
        code.empty() ? DBTreeBMXX->Items().GetFirstNode() : DBTreeBMXX->FindNode(code);
    if (node) DBTreeBMXX->SimulateSelect(node);
}

void TFormJLBM::TreeClick() {
    // During an entry a click must not overwrite what the operator has typed.
    if (!DBTreeBMXX->Selected() || mode_ != TMode::Browse) return;
    ShowDepartment();
}

// Fills the boxes from the record of the selected department and reloads its staff; the top node,
// or a code that departments_ does not hold, clears them. Callers run it after LeaveEntry, because
// the modify and delete items are enabled here and not there.
void TFormJLBM::ShowDepartment() {
    filling_ = true;
    const std::string code = SelectedDepartment();
    // DepartmentExists also leaves departments_ on the matching record, and the FieldByName calls
    // below read from it. A lookup that does not move the cursor would show another department's
    // data under this code.
    const bool found = !code.empty() && DepartmentExists(code);
    if (!found) {
        EditBMDM->SetText("");
        EditBMMC->SetText("");
        EditDHHM->SetText("");
        SetResponsible("");
        state_ = "0";
    } else {
        EditBMDM->SetText(code);
        EditBMMC->SetText(Trimmed(departments_.FieldByName("bmmc").AsString()));
        EditDHHM->SetText(Trimmed(departments_.FieldByName("tel").AsString()));
        SetResponsible(departments_.FieldByName("fzrdm").AsString());
        state_ = Trimmed(departments_.FieldByName("syzt").AsString());
    }
    // state_ combines two marks: 1 is used, 2 is frozen, 3 is both and 0 is neither. So 3 shows
    // the used bevel and also ticks the hidden box.
    THBevelSY->SetVisible(state_ == "1" || state_ == "3");
    CheckBoxDJ->SetChecked(state_ == "2" || state_ == "3");
    filling_ = false;
    NModifyDept->SetEnabled(found && CanEditDepartments());
    NDeleteDept->SetEnabled(found && CanEditDepartments());
    ReloadStaff();
}

// Opens the boxes for typing and locks the tree and toolbar, which could move the selection or
// reload data meanwhile. OK starts disabled until EntryChanged sees suitable input.
void TFormJLBM::EnterEntry(TMode mode) {
    mode_ = mode;
    pending_ = false;
    for (vcl::TWinControl* box :
         {static_cast<vcl::TWinControl*>(EditBMDM), static_cast<vcl::TWinControl*>(EditBMMC),
          static_cast<vcl::TWinControl*>(SMaskEditFZR), static_cast<vcl::TWinControl*>(EditDHHM)}) {
        box->SetEnabled(true);
        box->SetColor(vcl::clWindow);
    }
    // The code identifies the record to change, so it can be typed for a new department but is
    // fixed for an existing one. Focus then starts in the name box instead.
    EditBMDM->SetReadOnly(mode == TMode::Modify);
    BitBtnOk->SetVisible(true);
    BitBtnCancel->SetVisible(true);
    BitBtnOk->SetEnabled(false);
    BitBtnOk->SetDefault(true);
    DBTreeBMXX->SetEnabled(false);
    THDBGridZYXX->SetEnabled(false);
    for (vcl::TMenuItem* item : {NAddDept, NModifyDept, NDeleteDept, NScheme})
        item->SetEnabled(false);
    for (vcl::TButton* b : {SpeedItemAdd, SpeedItemDelete, SpeedItemRefresh, SpeedItemPreview,
                            SpeedItemPrint, SpeedItemFind, SpeedItemFilter, SpeedItemRestore})
        b->SetEnabled(false);
    (mode == TMode::Add ? EditBMDM : EditBMMC)->SetFocus();
}

// Undoes EnterEntry and also gives the form its first state. The modify and delete items are left
// as they are, because they depend on the selected department; ShowDepartment sets them.
void TFormJLBM::LeaveEntry() {
    mode_ = TMode::Browse;
    pending_ = false;
    for (vcl::TWinControl* box :
         {static_cast<vcl::TWinControl*>(EditBMDM), static_cast<vcl::TWinControl*>(EditBMMC),
          static_cast<vcl::TWinControl*>(SMaskEditFZR), static_cast<vcl::TWinControl*>(EditDHHM)}) {
        box->SetEnabled(false);
        box->SetColor(vcl::clBtnFace);
    }
    BitBtnOk->SetVisible(false);
    BitBtnCancel->SetVisible(false);
    DBTreeBMXX->SetEnabled(true);
    THDBGridZYXX->SetEnabled(true);
    NAddDept->SetEnabled(CanEditDepartments());
    NScheme->SetEnabled(true);
    for (vcl::TButton* b : {SpeedItemRefresh, SpeedItemPreview, SpeedItemPrint, SpeedItemFind,
                            SpeedItemFilter, SpeedItemRestore})
        b->SetEnabled(true);
    UpdateStaffCommands();
}

void TFormJLBM::EntryChanged(vcl::TControl* box) {
    // Text set by code, as in AddClick, must not count as the operator's input, or closing the
    // window would ask to save it.
    if (filling_ || mode_ == TMode::Browse) return;
    pending_ = true;
    // A new department needs a name, so when adding only a change of EditBMMC enables OK; typing a
    // code alone does not. When modifying, a change in one box is enough.
    if (mode_ == TMode::Modify || box == EditBMMC) BitBtnOk->SetEnabled(true);
}

void TFormJLBM::AddClick() {
    if (!CanEditDepartments() || mode_ != TMode::Browse) return;
    EnterEntry(TMode::Add);
    // mode_ is already Add here, so filling_ is what keeps the clearing below from setting
    // pending_ and enabling OK.
    filling_ = true;
    EditBMDM->SetText("");
    EditBMMC->SetText("");
    EditDHHM->SetText("");
    SetResponsible("");
    state_ = "0";
    THBevelSY->SetVisible(false);
    CheckBoxDJ->SetChecked(false);
    filling_ = false;
}

void TFormJLBM::ModifyClick() {
    if (!CanEditDepartments() || mode_ != TMode::Browse || SelectedDepartment().empty()) return;
    // Taken before the name can be edited: CheckEntry compares the new name with it, and
    // ChangeDepartment receives it.
    oldName_ = Trimmed(EditBMMC->Text());
    EnterEntry(TMode::Modify);
}

TProviderCardDatabase TFormJLBM::Lookups() {
    // As the data module's lookups are sent.
    return TProviderCardDatabase(*save_.RemoteServer(), "ProviderStaticPUB", "ProviderDynamicPUB");
}

// Runs a yes-or-no lookup on a new connection object. One that throws shows ReadFailed and counts
// as true, so callers must read true as yes or unknown. The duplicate tests and the checks before
// a delete then refuse instead of going ahead without an answer.
bool TFormJLBM::Found(const std::function<bool(ICardDatabase&)>& lookup) {
    try {
        TProviderCardDatabase db = Lookups();
        return lookup(db);
    } catch (const std::exception&) {
        vcl::MessageDlg(ReadFailed, vcl::mtInformation, {vcl::mbOK});
        return true;
    }
}

// Compares trimmed codes without regard to case and leaves departments_ on the match, which
// ShowDepartment and DeleteClick rely on. Without a match the cursor ends past the last row.
bool TFormJLBM::DepartmentExists(const std::string& code) {
    for (departments_.First(); !departments_.Eof(); departments_.Next())
        if (base::SameText(Trimmed(departments_.FieldByName("bmdm").AsString()), code)) return true;
    return false;
}

// Tests the entry against the scheme and the database, one fault at a time: the first failure
// shows its message, moves the focus to the box concerned and returns false, so later tests can
// rely on earlier ones.
bool TFormJLBM::CheckEntry(const std::string& code, const std::string& name) {
    const TCodeRule rule(Session().GszDeptCodeRule);
    if (!rule.ValidLength(code)) {
        Confirm("部门代码不满足分级方案：" + rule.Text() + "，请重新输入。", EditBMDM);
        return false;
    }
    // With a scheme of 2-2 the code 0102 needs 01 to exist. A top-level code has an empty parent
    // and skips the lookup.
    const std::string parent = rule.ParentCode(code);
    const auto exists = [](const std::string& bmdm) {
        return [bmdm](ICardDatabase& db) { return DepartmentCodeExists(db, Company(), bmdm); };
    };
    if (!parent.empty() && !Found(exists(parent))) {
        Confirm("请输入" + code + "部门代码的上级代码。", EditBMDM);
        return false;
    }
    if (code.empty()) {
        Confirm("请输入部门代码。", EditBMDM);
        return false;
    }
    if (name.empty()) {
        Confirm("请输入部门名称。", EditBMMC);
        return false;
    }
    // A department being modified keeps its code, which is already in the table, so this test
    // applies to adding.
    if (mode_ == TMode::Add && Found(exists(code))) {
        Confirm("该部门代码已经存在，请重新输入。", EditBMDM);
        return false;
    }
    // When modifying, an unchanged name skips the lookup, so saving just a new phone number is not
    // refused because of the name.
    const bool nameTaken =
        mode_ == TMode::Add
            ? Found([&](ICardDatabase& db) { return DepartmentNameTaken(db, Company(), name, ""); })
            : name != oldName_ &&
                  Found([&](ICardDatabase& db) { return DepartmentNameTaken(db, Company(), name, code); });
    if (nameTaken) {
        Confirm("部门名称不能重复，请重新输入。", EditBMMC);
        return false;
    }
    return true;
}

// Returns true when no entry is open or the entry was saved. False means that the check or the
// write failed, and the entry stays open with its text. RefreshClick and CloseQuery depend on this
// to stop.
bool TFormJLBM::OkClick() {
    if (mode_ == TMode::Browse) return true;
    const std::string code = Trimmed(EditBMDM->Text());
    const std::string name = Trimmed(EditBMMC->Text());
    if (!CheckEntry(code, name)) return false;
    if (!WriteDepartment(code, name)) {
        vcl::MessageDlg(SaveFailed, vcl::mtConfirmation, {vcl::mbOK});
        return false;
    }
    // Must be read before LeaveEntry resets mode_ to Browse.
    const bool added = mode_ == TMode::Add;
    LeaveEntry();
    ReloadDepartments(code);
    ShowDepartment();
    DBTreeBMXX->SetFocus();
    // Adding goes on with the next empty entry until the operator cancels, so mode_ can be Add
    // again when this method returns true.
    if (added) AddClick();
    return true;
}

// On Oracle the answer is false without a query, so WriteDepartment passes true to
// ChangeDepartment there.
bool TFormJLBM::RenameTriggerPresent() {
    if (Session().Oracle()) return false;
    TProviderCardDatabase db(*save_.RemoteServer(), "ProviderTempBrel", "ProviderSave");
    return DepartmentRenameTriggerPresent(db);
}

// Builds the record from the boxes and the held responsible_ code, then adds or changes it
// according to mode_. Expects code and name trimmed and accepted by CheckEntry; a false result
// makes OkClick report the failed save.
bool TFormJLBM::WriteDepartment(const std::string& code, const std::string& name) {
    const int op = Session().GOperator.ID;
    const std::string today = base::DateToYmd(base::Date());
    // The used mark is carried over from state_ and the frozen mark comes from the check box:
    // state_ 1 with the box ticked gives 3, and state_ 2 with it cleared gives 0.
    const std::string state = CheckBoxDJ->Checked() ? (state_ == "1" || state_ == "3" ? "3" : "2")
                                                    : (state_ == "1" || state_ == "3" ? "1" : "0");
    const TDepartmentEntry entry{code, name, responsible_, EditDHHM->Text(), state};
    TProviderCardDatabase db(*save_.RemoteServer(), "ProviderTempBrel", "ProviderSave");
    if (mode_ == TMode::Add) return AddDepartment(db, Company(), entry, op, today);
    return ChangeDepartment(db, Company(), entry, op, today, !RenameTriggerPresent(), oldName_);
}

void TFormJLBM::CancelClick() {
    if (mode_ == TMode::Browse) return;
    // Unchanged input is dropped without a question. After a yes, ShowDepartment fills the boxes
    // from departments_ again, which discards the typed text.
    if (pending_ && vcl::MessageDlg("当前数据信息已被修改，确定放弃吗？", vcl::mtConfirmation,
                                    {vcl::mbYes, vcl::mbNo}) != vcl::mrYes)
        return;
    LeaveEntry();
    ShowDepartment();
}

// Refuses in steps before it asks the operator: first the department's own state, then held
// departments below it, then held staff in the branch. The order decides which reason is shown
// when several apply.
void TFormJLBM::DeleteClick() {
    const std::string code = SelectedDepartment();
    // DepartmentExists is called for its cursor move too: the syzt read below comes from the
    // record it stops on.
    if (code.empty() || mode_ != TMode::Browse || !CanEditDepartments() || !DepartmentExists(code))
        return;
    if (Trimmed(departments_.FieldByName("syzt").AsString()) != "0") {
        vcl::MessageDlg("指定部门已经使用或冻结，不能被删除。", vcl::mtConfirmation, {vcl::mbOK});
        return;
    }
    if (Found([&](ICardDatabase& db) { return SubDepartmentsHeld(db, Company(), code); })) {
        vcl::MessageDlg("下级部门中有已经使用或冻结的部门，不能被删除。", vcl::mtConfirmation,
                        {vcl::mbOK});
        return;
    }
    if (Found([&](ICardDatabase& db) { return StaffOfSubtreeHeld(db, Company(), code); })) {
        vcl::MessageDlg("指定部门中有已经使用或被冻结的职员，不能被删除。", vcl::mtConfirmation,
                        {vcl::mbOK});
        return;
    }
    // Decides the wording of the question; DeleteDepartmentTree gets the same code either way.
    const bool withChildren =
        Found([&](ICardDatabase& db) { return HasSubDepartments(db, Company(), code); });
    if (vcl::MessageDlg(withChildren ? "当前部门及其所有下级部门将被彻底删除，确定继续吗？"
                                     : "当前部门将被删除，确定继续吗？",
                        vcl::mtConfirmation, {vcl::mbYes, vcl::mbNo}) != vcl::mrYes)
        return;
    TProviderCardDatabase db(*save_.RemoteServer(), "ProviderTempBrel", "ProviderSave");
    if (!DeleteDepartmentTree(db, Company(), code)) {
        vcl::MessageDlg(SaveFailed, vcl::mtConfirmation, {vcl::mbOK});
        return;
    }
    // The deleted code can no longer be selected, so the selection returns to the first node.
    ReloadDepartments("");
    ShowDepartment();
}

void TFormJLBM::FindClick() {
    if (mode_ == TMode::Browse && staff_.Active()) FinderZYXX->Execute();
}

// Moves staff_ to the first row whose trimmed field matches, ignoring case, and leaves it there
// for the grid to show. With prefix set, 01 finds 0102; without it the whole text must agree. A
// miss goes back to the first row.
bool TFormJLBM::FindStaff(const std::string& field, const std::string& value, bool prefix) {
    const std::string wanted = Trimmed(value);
    for (staff_.First(); !staff_.Eof(); staff_.Next()) {
        const std::string text = Trimmed(staff_.FieldByName(field).AsString());
        if (prefix ? base::StartsText(wanted, text) : base::SameText(wanted, text)) return true;
    }
    staff_.First();
    return false;
}

void TFormJLBM::FilterClick() {
    if (mode_ == TMode::Browse) THFilterZYXX->Execute();
}

void TFormJLBM::RestoreClick() {
    if (mode_ != TMode::Browse) return;
    staff_.SetFiltered(false);
    staff_.SetFilter("");
    UpdateStaffCommands();
}

void TFormJLBM::RefreshClick() {
    if (pending_) {
        const auto answer =
            vcl::MessageDlg("当前数据信息已被修改，确定存盘吗？", vcl::mtConfirmation,
                            {vcl::mbYes, vcl::mbNo, vcl::mbCancel});
        // Cancel, or a save that OkClick refuses, leaves the entry open as it is. The answer no
        // goes on and drops the input.
        if (answer == vcl::mrCancel || (answer == vcl::mrYes && !OkClick())) return;
    }
    // An entry is still open here after the answer no, and also after a saved add, since OkClick
    // then starts the next one.
    if (mode_ != TMode::Browse) LeaveEntry();
    // Kept across the reload, which would otherwise select the first node.
    const std::string code = SelectedDepartment();
    ReloadDepartments(code);
    ShowDepartment();
}

void TFormJLBM::SchemeClick() {
    // Existing codes were entered under the present scheme: with 2-2 the code 0102 belongs below
    // 01, but with a single level of 4 it would be a top-level code. The scheme can therefore
    // change while departments_ has no rows.
    if (departments_.RecordCount() > 0) {
        vcl::MessageDlg("部门已建立,不能修改部门分级代码", vcl::mtWarning, {vcl::mbYes});
        return;
    }
    OpenDeptCodeSchemeEditor();
    // If the dialog was cancelled the session still holds the old scheme, and these lines set the
    // same text again.
    LabelBMFJ->SetCaption("部门分级：" + Session().GszDeptCodeRule);
    DBTreeBMXX->SetFieldCodeRule(Session().GszDeptCodeRule);
}

void TFormJLBM::StaffAddClick() {
    // The menu item does not follow the toolbar button's state, so the conditions from
    // UpdateStaffCommands are repeated here.
    if (!CanEditStaff() || mode_ != TMode::Browse || departments_.RecordCount() == 0) return;
    RunStaffEditor(*this, true);
}

void TFormJLBM::StaffModifyClick() {
    if (mode_ != TMode::Browse || !staff_.Active() || staff_.RecordCount() == 0) return;
    RunStaffEditor(*this, false);
}

void TFormJLBM::StaffDeleteClick() {
    if (mode_ != TMode::Browse) return;
    if (!CanEditStaff()) {
        vcl::MessageDlg("对不起，您没有编辑职员信息的权限。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    if (!staff_.Active() || staff_.RecordCount() == 0) return;
    if (Trimmed(staff_.FieldByName("syzt").AsString()) != "0") {
        vcl::MessageDlg("指定职员已经使用，不能被删除。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    if (vcl::MessageDlg("当前职员将被删除，确定继续吗？", vcl::mtConfirmation,
                        {vcl::mbYes, vcl::mbNo, vcl::mbCancel}) != vcl::mrYes)
        return;
    // Removes the row from the local data set; the deletion reaches the server with ApplyUpdates.
    staff_.Delete();
    bool applied = false;
    try {
        // A limit of -1 lets the update run on whatever errors occur, and the result is their
        // number, so 0 means the deletion went through. An exception leaves applied false and ends
        // in the same message.
        applied = staff_.ApplyUpdates(-1) == 0;
    } catch (const std::exception&) {
    }
    if (!applied) {
        // Drops the local deletion, so that a later update cannot send it again.
        staff_.CancelUpdates();
        vcl::MessageDlg(SaveFailed, vcl::mtInformation, {vcl::mbOK});
    }
    // Runs after success and failure alike, so the grid shows what the server holds.
    ReloadStaff();
}

// canClose stays as it came when nothing is unsaved or the operator answers no. Yes closes the
// window if OkClick saved the entry; a refused save keeps it open.
void TFormJLBM::CloseQuery(bool& canClose) {
    if (!pending_) return;
    const auto answer = vcl::MessageDlg("当前数据信息已被修改，确定存盘吗？", vcl::mtConfirmation,
                                        {vcl::mbYes, vcl::mbNo, vcl::mbCancel});
    if (answer == vcl::mrCancel)
        canClose = false;
    else if (answer == vcl::mrYes)
        canClose = OkClick();
}

void OpenDepartments() {
    const auto& rights = Session().FunctionRights;
    // One of the four rights is enough to open the window; editing commands inside test their own
    // right.
    if (!rights.at(DeptEditRight) && !rights.at(DeptViewRight) && !rights.at(StaffEditRight) &&
        !rights.at(StaffViewRight)) {
        vcl::MessageDlg("对不起,你没有没有编辑部门信息的权限。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    // An open window is brought forward instead of creating a second form, which would take over
    // instance.
    if (BringCodeTableForward(TFormJLBM::Caption)) return;
    auto* form = new TFormJLBM(vcl::Application->MainForm());
    // The constructor has already shown the read error, so the form is dropped without another
    // message.
    if (form->OpenFailed()) form->Release();
}

}  // namespace assetdesk
