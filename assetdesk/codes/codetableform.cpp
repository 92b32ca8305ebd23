/*
 * Runs a window that edits one hierarchical code table: a tree of codes, boxes for the record, and
 * command buttons mirrored in menus. Start must be called after construction; it opens the log
 * entry, loads the table and adds preset rows. Adding or modifying sets pending_, which blocks
 * printing and makes tree moves and closing ask about the entry. Saving, cancelling and deleting
 * end by fetching the table again through Reopen, which rebuilds the tree and selects a code. The
 * current row of table_ is shared state, so LocateCode must come before code that reads or edits a
 * row.
 */
#include "assetdesk/codes/codetableform.h"

#include <cstdio>

#include "assetdesk/codes/codesdatabase.h"
#include "assetdesk/codetables/codetablerows.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/strutils.h"
#include "platform/vcl/firstfield.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace assetdesk {

namespace {

using base::Trimmed;

std::string Format(const std::string& pattern, const std::string& value) {
    std::string text = pattern;
    const auto at = text.find("%s");
    // Replaces the first "%s" only; a pattern without one is returned as it stands.
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

// Builds the controls and binds the table to its provider but loads no rows; that is left to
// Start.
TCodeTableForm::TCodeTableForm(vcl::TComponent* owner, TCodeTableTexts texts, std::string rule,
                               std::string provider)
    : vcl::TForm(owner), texts_(std::move(texts)), rule_(std::move(rule)) {
    SetFormStyle(vcl::fsMDIChild);
    SetCaption(texts_.Caption);
    SetBounds(0, 0, 620, 420);
    common::BindToProvider(table_, &TDataModuleConnect::Instance().Connection(), provider.c_str());
    source_.SetDataSet(&table_);

    // Buttons made here refresh the menus after their command, since a command may change which
    // buttons are enabled.
    auto button = [this](const char* name, const char* caption, int left,
                         void (TCodeTableForm::*handler)()) {
        return vcl::NewButton(this, this, name, caption, left, 4, 64, 28, [this, handler] {
            (this->*handler)();
            UpdateMenus();
        });
    };
    SpeedItemAdd = button("SpeedItemAdd", "增加", 4, &TCodeTableForm::AddClick);
    SpeedItemModify = button("SpeedItemModify", "修改", 72, &TCodeTableForm::ModifyClick);
    SpeedItemDelete = button("SpeedItemDelete", "删除", 140, &TCodeTableForm::DeleteClick);
    SpeedItemSave = button("SpeedItemSave", "保存", 208, &TCodeTableForm::SaveClick);
    SpeedItemQX = button("SpeedItemQX", "取消", 276, &TCodeTableForm::CancelClick);
    SpeedItemExit = button("SpeedItemExit", "退出", 480, &TCodeTableForm::Close);
    // Made without a handler; OnClick is replaced at once, so the null handler is not called.
    // Printing changes no command state and needs no menu refresh.
    SpeedItemPreview = button("SpeedItemPreview", "预览", 344, nullptr);
    SpeedItemPreview->OnClick = [this](vcl::TObject*) { PrintList(true, false); };
    SpeedItemPrint = button("SpeedItemPrint", "打印", 412, nullptr);
    SpeedItemPrint->OnClick = [this](vcl::TObject*) { PrintList(false, false); };
    SpeedItemAdd->SetHint("增加" + texts_.PopupNoun);
    SpeedItemModify->SetHint("修改当前数据");
    SpeedItemDelete->SetHint("删除" + texts_.PopupNoun);
    SpeedItemSave->SetHint("保存修改资料");
    SpeedItemQX->SetHint("取消操作");
    SpeedItemExit->SetHint(texts_.ExitHint);
    SpeedItemPreview->SetHint("打印预览");
    SpeedItemPrint->SetHint("打印");

    LabelRule = new vcl::TLabel(this);
    LabelRule->SetName("LabelRule");
    LabelRule->SetParent(this);
    LabelRule->SetCaption(texts_.RuleLabel + rule_);
    LabelRule->SetBounds(8, 40, 280, 18);

    Tree = new common::TDBTree(this);
    Tree->SetName("DBTree");
    Tree->SetParent(this);
    Tree->SetBounds(8, 60, 280, 320);
    Tree->SetRootName(texts_.RootName);
    Tree->SetDataField(texts_.CodeField);
    Tree->SetFieldCodeName(texts_.NameField);
    Tree->SetFieldCodeRule(rule_);
    // A click may enable or disable commands, so the menus are refreshed after it.
    Tree->OnClick = [this](vcl::TObject*) {
        TreeClick();
        UpdateMenus();
    };
    Tree->OnChanging = [this](vcl::TObject*, vcl::TTreeNode* node, bool& allow) {
        TreeChanging(node, allow);
    };

    auto edit = [this](const char* name, int top) {
        auto* e = new vcl::TEdit(this);
        e->SetName(name);
        e->SetParent(this);
        e->SetBounds(420, top, 180, 22);
        return e;
    };
    EditCode = edit("EditCode", 64);
    EditName = edit("EditName", 96);
    // The empty name leaves the hidden grid and engine with their plain names, which is enough for
    // one print-out per window.
    print_ = std::make_unique<TCodeListPrint>(this, "", texts_.Caption, texts_.PrintOrientation,
                                              texts_.PrintRows, texts_.PrintColumns);
    BuildMenus();
    OnCloseQuery = [this](vcl::TObject*, bool& canClose) { CloseQuery(canClose); };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        // Removed first, so that changes in the tree while the table closes cannot raise the
        // question about saving.
        Tree->OnChanging = nullptr;
        table_.Close();
        // Ends the log entry that Start began.
        EndOperationLog(logRow_);
        action = vcl::caFree;
    };
}

TCodeTableForm::~TCodeTableForm() = default;

// Most items are tied to a speed button and follow it. The preview and print items have their own
// handlers instead, because from the menu the print set-up comes first, while the buttons skip it.
void TCodeTableForm::BuildMenus() {
    TCommandMenuItems& m = menuItems_;
    MainMenu = new vcl::TMainMenu(this);
    MainMenu->SetName("MainMenu");
    vcl::TMenuItem* file = m.Add(MainMenu->Items(), "NFile", "文件(&F)", "", nullptr);
    m.Add(file, "NPreview", "打印预览(&R)", "Ctrl+R", nullptr,
          [this](vcl::TObject*) { PrintList(true, true); });
    m.Add(file, "NPrint", "打印(&P)", "Ctrl+P", nullptr,
          [this](vcl::TObject*) { PrintList(false, true); });
    m.Add(file, "NSave", "保存(&S)", "Ctrl+S", SpeedItemSave);
    m.Add(file, "NExit", "退出(&X)", "", SpeedItemExit);
    vcl::TMenuItem* run = m.Add(MainMenu->Items(), "NRun", "执行(&R)", "", nullptr);
    const std::string& noun = texts_.MenuNoun;
    m.Add(run, "NAdd", "增加" + noun + "(&A)", "Ctrl+A", SpeedItemAdd);
    m.Add(run, "NDelete", "删除" + noun + "(&D)", "Ctrl+D", SpeedItemDelete);
    m.Add(run, "NModify", "修改" + noun + "(&E)", "Ctrl+E", SpeedItemModify);
    m.Add(run, "NCancel", "取消操作(&C)", "", SpeedItemQX);
    SetMenu(MainMenu);

    PopupMenuTree = new TCodeTreeMenu(this, *Tree);
    vcl::TMenuItem* popup = PopupMenuTree->Items();
    // The tree menu brings its own items; the line separates the editing commands added after
    // them.
    m.Add(popup, "NPopupLine", "-", "", nullptr);
    m.Add(popup, "NPopupSave", texts_.PopupSave, "Ctrl+S", SpeedItemSave);
    const std::string& popupNoun = texts_.PopupNoun;
    m.Add(popup, "NPopupAdd", "增加" + popupNoun + "(&A)", "Ctrl+A", SpeedItemAdd);
    m.Add(popup, "NPopupDelete", "删除" + popupNoun + "(&D)", "Ctrl+D", SpeedItemDelete);
    m.Add(popup, "NPopupModify", "修改" + popupNoun + "(&E)", "Ctrl+E", SpeedItemModify);
    m.Add(popup, "NPopupCancel", "取消操作(&C)", "", SpeedItemQX);
}

void TCodeTableForm::UpdateMenus() {
    SpeedItemPreview->SetEnabled(!pending_);
    SpeedItemPrint->SetEnabled(!pending_);
    menuItems_.Update();
    // These two items have no button to follow, so they are found by name and set here.
    for (const char* name : {"NPreview", "NPrint"})
        if (auto* item = vcl::FindTyped<vcl::TMenuItem>(*this, name)) item->SetEnabled(!pending_);
}

void TCodeTableForm::PrintList(bool preview, bool withSetup) {
    // An unfinished entry is not in the table yet, so nothing is printed until it is saved or
    // cancelled.
    if (pending_) return;
    print_->Run(PrintListing(), preview, withSetup);
}

// Sets the idle state, then loads the table, and adds missing presets only after that, since the
// search for them runs over the loaded rows. It ends by choosing the first tree node.
void TCodeTableForm::Start(const std::vector<TPresetRow>& presets,
                           const std::string& presetFailed) {
    EnableEdits(false);
    SetCommandState(2);
    SpeedItemSave->SetEnabled(false);
    SpeedItemQX->SetEnabled(false);
    logRow_ = BeginOperationLog(texts_.LogText);
    Reopen("");
    if (!presets.empty()) EnsurePresetRows(presets, presetFailed);
    // Without the edit right the three editing commands are switched off; viewing and printing
    // remain.
    if (!CanEdit()) {
        SpeedItemAdd->SetEnabled(false);
        SpeedItemDelete->SetEnabled(false);
        SpeedItemModify->SetEnabled(false);
    }
    ClickCode("");
    UpdateMenus();
}

bool TCodeTableForm::CanEdit() const {
    // at() throws when the configured right lies outside the rights table.
    return Session().FunctionRights.at(texts_.EditRight);
}

std::string TCodeTableForm::Company() const {
    return Session().GszCompanyCode;
}

std::string TCodeTableForm::SelectedCode() const {
    const vcl::TTreeNode* node = Tree->Selected();
    // The root stands for the table, not for a code, so it gives an empty text, as does no
    // selection. Callers take that as nothing chosen.
    if (!node || !node->Parent()) return "";
    return common::TDBTree::NodeCode(node);
}

bool TCodeTableForm::LocateCode(const std::string& code) {
    // The code column is fixed-width: its values come padded with blanks.
    data::TField& field = table_.FieldByName(texts_.CodeField);
    // Leaves the table on the matching row, which callers then read or edit. Case is ignored.
    for (table_.First(); !table_.Eof(); table_.Next())
        if (base::SameText(Trimmed(field.AsString()), code)) return true;
    return false;
}

// Fetches the table anew and selects the given code. An empty code, or one no longer in the tree,
// selects the first node.
void TCodeTableForm::Reopen(const std::string& code) {
    // The tree is detached while the rows are replaced and attached again once the new ones are
    // in.
    Tree->SetDataSource(nullptr);
    table_.Close();
    table_.SetData(table_.DataRequest(
        data::Variant(CodeTableSelect(texts_.Table, texts_.CodeField, Company()))));
    Tree->SetDataSource(&source_);
    table_.First();
    Tree->FullExpand();
    vcl::TTreeNode* node = code.empty() ? nullptr : Tree->FindNode(code);
    if (!node) node = Tree->Items().GetFirstNode();
    const auto changing = Tree->OnChanging;
    // The handler is put aside so that this selection made by the program does not ask about
    // saving, and is put back afterwards.
    Tree->OnChanging = nullptr;
    Tree->SetSelected(node);
    Tree->OnChanging = changing;
}

void TCodeTableForm::EnsurePresetRows(const std::vector<TPresetRow>& presets,
                                      const std::string& failed) {
    for (const TPresetRow& preset : presets) {
        // A preset already in the table is left alone, whatever its name or other columns now
        // hold.
        if (LocateCode(preset.Code)) continue;
        table_.Append();
        table_.FieldByName("gsdm").SetAsString(Company());
        table_.FieldByName(texts_.CodeField).SetAsString(preset.Code);
        table_.FieldByName(texts_.NameField).SetAsString(preset.Name);
        // "0" marks a preset row; UserRow reads it, and such a row can be neither modified nor
        // deleted through the commands.
        table_.FieldByName("zdy").SetAsString("0");
        for (const auto& [field, value] : preset.Columns)
            table_.FieldByName(field).SetAsString(value);
        table_.Post();
        // Rows are sent one by one, so a failure drops only the row at hand and the loop goes on
        // to the next preset.
        if (!Apply()) {
            table_.CancelUpdates();
            vcl::MessageDlg(failed, vcl::mtInformation, {vcl::mbOK});
        }
    }
    Reopen("");
}

bool TCodeTableForm::Apply() {
    try {
        // No error is tolerated: success means that zero rows were refused. An exception counts as
        // a failure too.
        return table_.ApplyUpdates(0) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

// Mode 0 is adding, 1 modifying and 2 idle. Idle enables all three commands; modifying leaves only
// Modify; adding leaves none, except Add where AddAgainWhileAdding allows it. The edit right is
// applied last and overrides the mode.
void TCodeTableForm::SetCommandState(int mode) {
    SpeedItemAdd->SetEnabled(mode == 2 || (mode == 0 && AddAgainWhileAdding()));
    SpeedItemDelete->SetEnabled(mode == 2);
    SpeedItemModify->SetEnabled(mode != 0);
    if (!CanEdit()) {
        SpeedItemAdd->SetEnabled(false);
        SpeedItemDelete->SetEnabled(false);
        SpeedItemModify->SetEnabled(false);
    }
}

void TCodeTableForm::EnableEdits(bool on) {
    EditName->SetEnabled(on);
    EditName->SetColor(on ? vcl::clWindow : vcl::clBtnFace);
    // The code box stays shut whatever is asked for; only the name box follows the argument.
    EditCode->SetEnabled(false);
    EditCode->SetColor(vcl::clBtnFace);
}

// Ends the pending state but leaves adding_ as it was, because SaveClick still reads it
// afterwards.
void TCodeTableForm::LeavePending() {
    pending_ = false;
    SpeedItemSave->SetEnabled(false);
    SpeedItemQX->SetEnabled(false);
    SetCommandState(2);
}

// Enables Add without looking at the edit right, so the caller must have checked CanEdit.
void TCodeTableForm::RowCommands(bool userRow) {
    SpeedItemAdd->SetEnabled(true);
    SpeedItemDelete->SetEnabled(userRow);
    SpeedItemModify->SetEnabled(userRow);
}

void TCodeTableForm::ClickCode(const std::string& code) {
    // An empty code stands for the first node; a code not in the tree does nothing.
    vcl::TTreeNode* node = code.empty() ? Tree->Items().GetFirstNode() : Tree->FindNode(code);
    if (!node) return;
    Tree->SimulateSelect(node);
}

void TCodeTableForm::TreeClick() {
    vcl::TTreeNode* node = Tree->Selected();
    if (!node) return;
    // Clicking during an entry offers to cancel it; any answer but yes leaves the entry open.
    if (pending_) {
        if (vcl::MessageDlg(texts_.AskCancelEdit, vcl::mtInformation, {vcl::mbYes, vcl::mbNo}) !=
            vcl::mrYes)
            return;
        // Kept as text, because CancelClick reloads the tree and the node pointer may not outlive
        // that.
        const std::string code = SelectedCode();
        CancelClick();
        ClickCode(code);
        return;
    }
    // On the root there is no record to show, so only Add can be enabled.
    if (!node->Parent()) {
        ShowRow(false);
        EditCode->SetText("");
        SpeedItemAdd->SetEnabled(false);
        SpeedItemDelete->SetEnabled(false);
        SpeedItemModify->SetEnabled(false);
        if (CanEdit()) SpeedItemAdd->SetEnabled(true);
        return;
    }
    // Puts the table on the clicked row, which ShowRow and UserRow rely on.
    if (!LocateCode(common::TDBTree::NodeCode(node))) return;
    ShowRow(true);
    // All three go off first, so an operator without the edit right is left with none of them.
    SpeedItemAdd->SetEnabled(false);
    SpeedItemDelete->SetEnabled(false);
    SpeedItemModify->SetEnabled(false);
    if (CanEdit()) RowCommands(UserRow());
}

// Guards a move to another node during an entry. OK saves first; any other answer drops the entry
// and lets the move go on.
void TCodeTableForm::TreeChanging(vcl::TTreeNode*, bool& allow) {
    if (!pending_) return;
    if (vcl::MessageDlg(Format(texts_.AskSave, Trimmed(EditCode->Text())), vcl::mtConfirmation,
                        {vcl::mbOK, vcl::mbCancel}) == vcl::mrOk) {
        SaveClick();
        // SaveClick leaves pending_ set when CheckEntry refuses the entry, and the tree then stays
        // where it is.
        allow = !pending_;
        return;
    }
    LeavePending();
    EnableEdits(false);
}

void TCodeTableForm::AddClick() {
    vcl::TTreeNode* node = Tree->Selected();
    if (!node) return;
    const std::string code = SelectedCode();
    // BeginAdd is asked before any state changes, so a refusal leaves the window as it was.
    if (!BeginAdd(code)) return;
    pending_ = true;
    adding_ = true;
    EnableEdits(true);
    SetCommandState(0);
    SpeedItemSave->SetEnabled(true);
    SpeedItemQX->SetEnabled(true);
    FocusRecord();
}

bool TCodeTableForm::UserRow() {
    // Reads the current row, so the table must already stand on the wanted code. Any value other
    // than "0" counts as the operator's own row.
    return table_.FieldByName("zdy").AsString() != "0";
}

bool TCodeTableForm::BeginModify() {
    // Only an operator's own row is modified, in the boxes an entry opens.
    if (!UserRow()) return false;
    EnableEdits(true);
    return true;
}

void TCodeTableForm::ModifyClick() {
    const std::string code = SelectedCode();
    if (code.empty()) {
        vcl::MessageDlg(texts_.SelectToModify, vcl::mtWarning, {vcl::mbOK});
        return;
    }
    // The order matters: LocateCode places the table on the row that BeginModify then examines.
    if (!LocateCode(code) || !BeginModify()) return;
    pending_ = true;
    adding_ = false;
    SpeedItemSave->SetEnabled(true);
    SpeedItemQX->SetEnabled(true);
    SetCommandState(1);
    FocusRecord();
}

void TCodeTableForm::FocusRecord() {
    // The record's boxes follow the tree in tab order; a box the entry keeps shut is passed.
    if (Visible()) vcl::FocusFirstField(*this, Tree);
}

// Writes the entry in one step: check, write the row, send it, then fetch the table and show the
// saved code.
void TCodeTableForm::SaveClick() {
    if (!pending_ || !CheckEntry()) return;
    const std::string code = Trimmed(EditCode->Text());
    // Cleared before the reload, since TreeClick at the end would otherwise offer to cancel the
    // entry just saved.
    LeavePending();
    if (adding_) {
        table_.Append();
    } else {
        // The table may stand on another row by now, so the row is sought again by the code in the
        // box.
        LocateCode(code);
        table_.Edit();
    }
    table_.FieldByName("gsdm").SetAsString(Company());
    WriteRow();
    table_.Post();
    if (!Apply()) vcl::MessageDlg("存盘失败，请重试。", applyFailedKind_, {vcl::mbOK});
    // Reloading after a failure too shows what the database holds rather than the unsent row.
    Reopen(code);
    EnableEdits(false);
    TreeClick();
}

void TCodeTableForm::CancelClick() {
    const std::string code = SelectedCode();
    // The pending state ends first, so that TreeClick below shows the row instead of asking about
    // the entry again.
    LeavePending();
    Reopen(code);
    EnableEdits(false);
    TreeClick();
}

bool TCodeTableForm::RefuseDelete(const std::string&) {
    // No code is refused here, so a delete depends on the row being found and the operator
    // confirming.
    return false;
}

// Deletes the chosen code together with the codes below it, after the refusal check and the
// operator's confirmation.
void TCodeTableForm::DeleteClick() {
    vcl::TTreeNode* node = Tree->Selected();
    const std::string code = SelectedCode();
    if (code.empty()) {
        vcl::MessageDlg(texts_.SelectToDelete, vcl::mtWarning, {vcl::mbOK});
        return;
    }
    if (RefuseDelete(code) || !LocateCode(code)) return;
    if (vcl::MessageDlg(Format(texts_.ConfirmDelete, node->Text()), vcl::mtConfirmation,
                        {vcl::mbOK, vcl::mbCancel}) != vcl::mrOk)
        return;
    table_.First();
    while (!table_.Eof()) {
        // Descendants begin with the code: deleting "101" also removes "10101" but leaves "102".
        // Delete moves the table on to the following row, so Next is called only when a row is
        // kept.
        if (base::StartsText(code, table_.FieldByName(texts_.CodeField).AsString()))
            table_.Delete();
        else
            table_.Next();
    }
    if (!Apply()) {
        vcl::MessageDlg("存盘失败，请重试。", applyFailedKind_, {vcl::mbOK});
        // The rows were removed only from the local copy; fetching again brings them back.
        Reopen(code);
        return;
    }
    Reopen("");
    EnableEdits(false);
    TreeClick();
}

void TCodeTableForm::CloseQuery(bool& canClose) {
    // An entry whose code box is still empty is dropped without a question.
    if (!pending_ || Trimmed(EditCode->Text()).empty()) return;
    const auto answer =
        vcl::MessageDlg(Format(texts_.AskSave, Trimmed(EditCode->Text())), vcl::mtConfirmation,
                        {vcl::mbYes, vcl::mbNo, vcl::mbCancel});
    if (answer == vcl::mrCancel) {
        canClose = false;
    } else if (answer == vcl::mrYes) {
        SaveClick();
        // Yes closes the window only if the save got past its checks; No leaves canClose untouched
        // and the entry is lost.
        canClose = !pending_;
    }
}

std::string TCodeTableForm::NextChildCode(const std::string& code) const {
    TProviderCardDatabase db = CodesDatabase();
    // The namespace is spelled out because this method hides the function of the same name. The
    // next code is worked out from the database, not from the rows loaded here.
    return assetdesk::NextChildCode(db, texts_.Table, texts_.CodeField, Company(), code);
}

bool BringCodeTableForward(const std::string& caption) {
    vcl::TCustomForm* main = vcl::Application->MainForm();
    if (!main) return false;
    // Windows are told apart by caption alone, so it must match the open window's caption. True
    // means one was found and shown, and the caller need not create another.
    vcl::TCustomForm* open = main->FindMDIChild(caption);
    if (!open) return false;
    if (open->WindowState() == vcl::wsMinimized) open->SetWindowState(vcl::wsNormal);
    open->BringToFront();
    open->Show();
    return true;
}

bool HasEditOrViewRight(int editRight, int viewRight, const std::string& refusal) {
    const auto& rights = Session().FunctionRights;
    // Either right is enough to open the window; the refusal is shown only when both are lacking.
    if (rights.at(editRight) || rights.at(viewRight)) return true;
    vcl::MessageDlg(refusal, vcl::mtInformation, {vcl::mbOK});
    return false;
}

}  // namespace assetdesk
