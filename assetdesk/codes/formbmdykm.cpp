/*
 * Shows the company's departments as a tree and lets an operator with the edit right set or clear
 * the depreciation account of one department at a time. Reload fetches the departments and their
 * accounts, and ShowDepartment fills the boxes from the selected node and the matching account
 * row. An edit runs from ModifyClick, which notes the account held so far, to SaveClick or
 * CancelClick, and both of these can end in a fresh Reload. The flag modified_ ties this together:
 * it decides which buttons work and whether moving in the tree or closing the window first asks
 * about saving.
 */
#include "assetdesk/codes/formbmdykm.h"

#include "assetdesk/codes/assetpickers.h"
#include "assetdesk/codes/codetableform.h"
#include "assetdesk/codes/commandmenuitems.h"
#include "assetdesk/codes/companyaccount.h"
#include "assetdesk/codes/departmenttree.h"
#include "assetdesk/cards/providercarddatabase.h"
#include "assetdesk/codetables/departmentaccounts.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "common/pickers/formselectkm.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace assetdesk {

namespace {

// EditRight indexes Session().FunctionRights in CanEdit; both numbers go to HasEditOrViewRight
// when the window is opened.
constexpr int EditRight = 4;
constexpr int ViewRight = 5;

using base::Trimmed;

const std::string& Company() {
    return Session().GszCompanyCode;
}

// Locates the row whose code column holds the code (padding and case ignored).
bool LocateCode(data::TClientDataSet& rows, const std::string& column, const std::string& code) {
    // A match leaves the cursor on its row, and callers rely on that to read other fields of it.
    // Only the column's value is trimmed, so the code must come in without padding.
    for (rows.First(); !rows.Eof(); rows.Next())
        if (base::SameText(Trimmed(rows.FieldByName(column).AsString()), code)) return true;
    return false;
}

}  // namespace

// The comparison is exact, so the caller trims the loaded state first. The empty result is
// SaveClick's signal to refuse, which also covers a department that was not found.
std::string DepartmentStateAfterSave(const std::string& loaded, bool withAccount) {
    if (loaded == "0" || loaded == "1") return withAccount ? "1" : "0";
    if (loaded == "2" || loaded == "3") return withAccount ? "3" : "2";
    return "";
}

TFormBMDYKM::TFormBMDYKM(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetFormStyle(vcl::fsMDIChild);
    SetName("FormBMDYKM");
    SetCaption(Caption);
    SetBounds(0, 0, 600, 420);
    multitier::TSocketConnection* connection = &TDataModuleConnect::Instance().Connection();
    common::BindToProvider(departments_, connection, "ProviderSelect");
    common::BindToProvider(accounts_, connection, "ProviderStaticDosk");
    common::BindToProvider(save_, connection, "ProviderSave");
    source_.SetDataSet(&departments_);

    auto button = [this](const char* name, const char* caption, const char* hint, int left,
                         void (TFormBMDYKM::*handler)()) {
        auto* b = vcl::NewButton(this, this, name, caption, left, 4, 64, 28,
                                 [this, handler] { (this->*handler)(); });
        b->SetHint(hint);
        return b;
    };
    SpeedItemModify =
        button("SpeedItemModify", "修改", "修改当前数据", 4, &TFormBMDYKM::ModifyClick);
    SpeedItemSave = button("SpeedItemSave", "保存", "保存修改资料", 72, &TFormBMDYKM::SaveClick);
    SpeedItemQX = button("SpeedItemQX", "取消", "取消操作", 140, &TFormBMDYKM::CancelClick);
    SpeedItemExit = button("SpeedItemExit", "退出", "退出", 208, &TFormBMDYKM::Close);
    // Built with a null handler because PrintList takes arguments; OnClick has to be replaced
    // before the button can be pressed, as the default would call through the null pointer. The
    // print button works the same way.
    SpeedItemPreview = button("SpeedItemPreview", "预览", "打印预览", 276, nullptr);
    SpeedItemPreview->OnClick = [this](vcl::TObject*) { PrintList(true, false); };
    SpeedItemPrint = button("SpeedItemPrint", "打印", "打印", 344, nullptr);
    SpeedItemPrint->OnClick = [this](vcl::TObject*) { PrintList(false, false); };
    print_ = std::make_unique<TCodeListPrint>(this, "BMZJ", Caption, vcl::poPortrait, 45,
                                              std::vector<TListColumn>{{"bmdm", "部门代码", 90},
                                                                       {"bmmc", "部门名称", 150},
                                                                       {"kmdm", "科目代码", 90},
                                                                       {"kmmc", "科目名称", 150}});

    LabelRule = new vcl::TLabel(this);
    LabelRule->SetName("LabelRule");
    LabelRule->SetParent(this);
    LabelRule->SetCaption("部门代码分级：" + Session().GszDeptCodeRule);
    LabelRule->SetBounds(8, 40, 280, 18);

    DBTreeBMXX = NewDepartmentTree(this, "固定资产部门编码目录");
    DBTreeBMXX->SetBounds(8, 60, 280, 320);
    DBTreeBMXX->OnClick = [this](vcl::TObject*) { TreeClick(); };
    DBTreeBMXX->OnChanging = [this](vcl::TObject*, vcl::TTreeNode* node, bool& allow) {
        TreeChanging(node, allow);
    };
    PopupMenuMain = new TCodeTreeMenu(this, *DBTreeBMXX);
    TCommandMenuItems& m = menuItems_;
    m.Add(PopupMenuMain->Items(), "NLine2", "-", "", nullptr);
    NModifyAccount =
        m.Add(PopupMenuMain->Items(), "NModifyAccount", "修改科目(&E)", "Ctrl+E", SpeedItemModify);
    NCancelAccount =
        m.Add(PopupMenuMain->Items(), "NCancelAccount", "取消操作(&C)", "", SpeedItemQX);
    auto* menu = new vcl::TMainMenu(this);
    menu->SetName("MainMenu");
    vcl::TMenuItem* file = m.Add(menu->Items(), "NFile", "文件(&F)", "", nullptr);
    // The two print items have handlers of their own instead of a button, since the menu passes
    // withSetup as true and the tool bar passes false.
    m.Add(file, "NPreview", "打印预览(&R)", "Ctrl+R", nullptr,
          [this](vcl::TObject*) { PrintList(true, true); });
    m.Add(file, "NPrint", "打印(&P)", "Ctrl+P", nullptr,
          [this](vcl::TObject*) { PrintList(false, true); });
    m.Add(file, "NSave", "保存(&S)", "Ctrl+S", SpeedItemSave);
    m.Add(file, "NExit", "退出(&X)", "Ctrl+X", SpeedItemExit);
    vcl::TMenuItem* run = m.Add(menu->Items(), "NRun", "执行(&R)", "", nullptr);
    m.Add(run, "NModify", "修改(&E)", "Ctrl+E", SpeedItemModify);
    m.Add(run, "NCancel", "取消操作(&C)", "", SpeedItemQX);
    SetMenu(menu);

    // Boxes start disabled and grey, and only the account box is ever enabled, by SetModifying.
    // SaveClick takes the department to write from EditBMDM, so that box has to stay closed to
    // typing.
    auto field = [this](const char* labelName, const char* caption, vcl::TCustomEdit* e,
                        const char* name, int top) {
        auto* l = new vcl::TLabel(this);
        l->SetName(labelName);
        l->SetParent(this);
        l->SetCaption(caption);
        l->SetBounds(300, top + 3, 100, 18);
        e->SetName(name);
        e->SetParent(this);
        e->SetBounds(404, top, 184, 22);
        e->SetEnabled(false);
        e->SetColor(vcl::clBtnFace);
    };
    field("LabelBMDM", "部门代码:", EditBMDM = new vcl::TEdit(this), "EditBMDM", 64);
    field("LabelBMMC", "部门名称:", EditBMMC = new vcl::TEdit(this), "EditBMMC", 96);
    // The account is typed or picked, and checked against the company's accounts on save.
    field("LabelZJKM", "对应折旧科目:", ComboEditZJKM = new vcl::TComboEdit(this), "ComboEditZJKM",
          128);
    ComboEditZJKM->OnButtonClick = [this](vcl::TObject*) { AccountButtonClick(); };

    OnCloseQuery = [this](vcl::TObject*, bool& canClose) { CloseQuery(canClose); };
    // The changing handler goes first: a close answered with No leaves modified_ set, so a
    // selection change while the datasets close could ask about saving again. The window frees
    // itself through caFree.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        DBTreeBMXX->OnChanging = nullptr;
        EndOperationLog(logRow_);
        departments_.Close();
        accounts_.Close();
        action = vcl::caFree;
    };

    logRow_ = BeginOperationLog("编辑部门对应折旧科目信息");
    // These calls need the buttons, boxes and menu items made above. Reload selects the root
    // without filling the boxes, so ClickCode follows to run the normal click path.
    SetModifying(false);
    Reload("");
    ClickCode("");
    DoCreate();
}

TFormBMDYKM::~TFormBMDYKM() = default;

bool TFormBMDYKM::CanEdit() const {
    return Session().FunctionRights.at(EditRight);
}

// Fetches both datasets anew and selects the given department, or the root when the code is empty
// or no longer in the tree. The boxes are left alone, so callers follow with ShowDepartment.
void TFormBMDYKM::Reload(const std::string& code) {
    // The tree is detached while the data is replaced and attached again once both datasets are
    // loaded.
    DBTreeBMXX->SetDataSource(nullptr);
    departments_.Close();
    departments_.SetData(departments_.DataRequest(data::Variant(DepartmentStateListSelect(Company()))));
    accounts_.Close();
    accounts_.SetData(accounts_.DataRequest(data::Variant(DepartmentAccountsSelect(Company()))));
    DBTreeBMXX->SetDataSource(&source_);
    DBTreeBMXX->FullExpand();
    vcl::TTreeNode* node = code.empty() ? nullptr : DBTreeBMXX->FindNode(code);
    if (!node) node = DBTreeBMXX->Items().GetFirstNode();
    // Silences the save question for this selection, which comes from the program and not the
    // operator.
    const auto changing = DBTreeBMXX->OnChanging;
    DBTreeBMXX->OnChanging = nullptr;
    DBTreeBMXX->SetSelected(node);
    DBTreeBMXX->OnChanging = changing;
}

// Save and Cancel work only during an edit, Modify only outside one and with the edit right. The
// root is not considered here; ShowDepartment switches Modify off for it.
void TFormBMDYKM::SetModifying(bool on) {
    modified_ = on;
    SpeedItemSave->SetEnabled(on);
    SpeedItemQX->SetEnabled(on);
    const bool modify = !on && CanEdit();
    SpeedItemModify->SetEnabled(modify);
    // Has to follow the changes to the buttons, since the menu items are tied to them.
    menuItems_.Update();
    ComboEditZJKM->SetEnabled(on);
    ComboEditZJKM->SetColor(on ? vcl::clWindow : vcl::clBtnFace);
}

void TFormBMDYKM::ClickCode(const std::string& code) {
    vcl::TTreeNode* node =
        code.empty() ? DBTreeBMXX->Items().GetFirstNode() : DBTreeBMXX->FindNode(code);
    // A code that is not in the tree leaves the selection as it was.
    if (node) DBTreeBMXX->SimulateSelect(node);
}

void TFormBMDYKM::ShowDepartment() {
    const vcl::TTreeNode* node = DBTreeBMXX->Selected();
    // The root stands for no department, so it is treated like an empty selection.
    if (!node || !node->Parent()) {
        EditBMDM->SetText("");
        EditBMMC->SetText("");
        ComboEditZJKM->SetText("");
        SpeedItemModify->SetEnabled(false);
        menuItems_.Update();
        return;
    }
    SpeedItemModify->SetEnabled(CanEdit() && !modified_);
    menuItems_.Update();
    const std::string& text = node->Text();
    // The node text is split at its first blank: "0101 Sales" gives code "0101" and name "Sales".
    // Without a blank the whole text is the code and the name stays empty.
    const auto blank = text.find(' ');
    const std::string code = text.substr(0, blank);
    EditBMDM->SetText(code);
    EditBMMC->SetText(blank == std::string::npos ? "" : Trimmed(text.substr(blank + 1)));
    if (!LocateCode(accounts_, "bmdm", code)) {
        ComboEditZJKM->SetText("");
        return;
    }
    const std::string account = Trimmed(accounts_.FieldByName("kmdm").AsString());
    std::string name;
    FindCompanyAccount(account, name);
    // Code first, then a blank and the name: ModifyClick and SaveClick pass this text through
    // AccountCodeOf to get the code back.
    ComboEditZJKM->SetText(account + " " + name);
}

void TFormBMDYKM::TreeClick() {
    if (!DBTreeBMXX->Selected()) return;
    ShowDepartment();
}

void TFormBMDYKM::TreeChanging(vcl::TTreeNode*, bool& allow) {
    if (!modified_) return;
    if (vcl::MessageDlg("是否保存部门：" + Trimmed(EditBMDM->Text()) + "对应的折旧科目？",
                        vcl::mtInformation, {vcl::mbOK, vcl::mbCancel}) == vcl::mrOk) {
        SaveClick();
        // The move is refused even after a successful save, because SaveClick has then reloaded
        // the tree and selected the saved department itself. After a refused save this keeps the
        // operator on the department being edited.
        allow = false;
        return;
    }
    // Declining drops the edit and lets the move go on.
    SetModifying(false);
}

void TFormBMDYKM::ModifyClick() {
    const vcl::TTreeNode* node = DBTreeBMXX->Selected();
    if (!node || !node->Parent()) {
        vcl::MessageDlg("请选择当前要修改的项目。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    // Refills the box from the loaded rows, so that previous_ below is the account on record and
    // not leftover text.
    ShowDepartment();
    SetModifying(true);
    ComboEditZJKM->SetFocus();
    previous_ = AccountCodeOf(ComboEditZJKM->Text());
}

void TFormBMDYKM::AccountButtonClick() {
    // The company's accounts in use that have no sub-accounts.
    const std::string account =
        common::TFormSelectKM::SelectAccount(AssetPickerScope(), "syzt<'2' and kmmx='1'", "");
    if (account.empty()) return;
    std::string name;
    FindCompanyAccount(account, name);
    ComboEditZJKM->SetText(account + " " + name);
}

// Each refusal returns with modified_ still set, so the edit stays open and CloseQuery can tell
// that nothing was saved.
void TFormBMDYKM::SaveClick() {
    if (!modified_) return;
    const std::string dept = Trimmed(EditBMDM->Text());
    const std::string account = AccountCodeOf(Trimmed(ComboEditZJKM->Text()));
    // An empty account is allowed and clears the department's account; it skips the lookup and
    // leads to state "0" or "2".
    if (!account.empty()) {
        std::string name;
        if (!FindCompanyAccount(account, name)) {
            vcl::MessageDlg("折旧科目：" + account + "不存在，请重新输入。", vcl::mtInformation,
                            {vcl::mbOK});
            ComboEditZJKM->SetFocus();
            return;
        }
        ComboEditZJKM->SetText(account + " " + name);
    }
    const std::string loaded =
        LocateCode(departments_, "bmdm", dept) ? departments_.FieldByName("syzt").AsString() : "";
    // A department loaded with state "2" gets "3" when an account is given and stays "2" when the
    // box is empty.
    const std::string state = DepartmentStateAfterSave(Trimmed(loaded), !account.empty());
    if (state.empty()) {
        vcl::MessageDlg("部门：" + dept + "的使用状态不正确，不能保存。", vcl::mtInformation,
                        {vcl::mbOK});
        return;
    }
    // Must come before Reload, which mutes the changing handler only around its own selection;
    // with modified_ still set, rebuilding the tree could raise the save question.
    SetModifying(false);
    WriteAccount(dept, account, state);
    // Runs whether or not the write succeeded, so the boxes show what the server holds.
    Reload(dept);
    ShowDepartment();
}

void TFormBMDYKM::WriteAccount(const std::string& dept, const std::string& account,
                               const std::string& deptState) {
    // save_ serves here only to supply the server connection. The previous account passed below is
    // the one ModifyClick noted, so a save depends on that call having come first.
    TProviderCardDatabase db(*save_.RemoteServer(), "ProviderStaticDosk", "ProviderSave");
    if (!WriteDepartmentAccount(db, Company(), dept, account, previous_, deptState))
        vcl::MessageDlg("存盘失败，请重试!", vcl::mtInformation, {vcl::mbOK});
}

void TFormBMDYKM::PrintList(bool preview, bool withSetup) {
    // Each department and account of the company once.
    print_->Run(DepartmentAccountsPrintSelect(Company()), preview, withSetup);
}

void TFormBMDYKM::CancelClick() {
    SetModifying(false);
    // The department box still names the edited department, so the tree returns to it and the
    // typed account is replaced by the stored one.
    Reload(Trimmed(EditBMDM->Text()));
    ShowDepartment();
}

void TFormBMDYKM::CloseQuery(bool& canClose) {
    if (!modified_) return;
    const auto answer =
        vcl::MessageDlg("是否保存部门：" + Trimmed(EditBMDM->Text()) + "对应的折旧科目？",
                        vcl::mtInformation, {vcl::mbYes, vcl::mbNo, vcl::mbCancel});
    if (answer == vcl::mrCancel) {
        canClose = false;
    } else if (answer == vcl::mrYes) {
        SaveClick();
        // A save refused by a check leaves modified_ set and so keeps the window open. Answering
        // No reaches neither branch, and the close goes ahead.
        canClose = !modified_;
    }
}

void OpenDeptDepreciationAccounts() {
    if (!HasEditOrViewRight(EditRight, ViewRight,
                            "对不起！您没有编辑和查阅部门对应折旧科目信息的权限。"))
        return;
    // An open window is looked for by its caption, so the constant must stay the same text the
    // constructor sets.
    if (BringCodeTableForward(TFormBMDYKM::Caption)) return;
    // No pointer is kept: the main form owns the window, and closing it frees it.
    new TFormBMDYKM(vcl::Application->MainForm());
}

}  // namespace assetdesk
