/*
 * Keeps an editable list of external programs and starts the chosen one after a confirmation. The
 * hidden ListBoxWBCX holds the list and FormStorage1 stores it; the combo box shows the names, and
 * its item index is the entry's index. After a save or a delete FillNames rebuilds the names so
 * that both agree, and ends in Select, which sets the labels and buttons. RunClick just notes the
 * command line; RunUserProgram asks and starts it after the dialog has closed.
 */
#include "common/system/formexecprogram.h"

#include <tuple>
#include <utility>

#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"
#include "platform/win/process.h"

namespace common {

namespace {

// An entry is its name, command line and remark, in this order. Line n of entry i is item i * 3 +
// n, so the command line of entry 2 is item 7. Stored lists have this layout too, and another
// value would misread them.
constexpr int LinesPerEntry = 3;

}  // namespace

TFormExecProgram::TFormExecProgram(vcl::TComponent* owner, int mode)
    : vcl::TForm(owner), mode_(mode) {
    SetName("FormExecProgram");
    SetCaption("外部程序调用");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(470);
    SetClientHeight(270);
    vcl::Place<vcl::TLabel>(this, this, "LabelProgram", 12, 15, 60, 18, "程序：");
    ComboBoxWBCX = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxWBCX", 76, 12, 280, 22);
    ComboBoxWBCX->SetStyle(vcl::csDropDownList);
    ComboBoxWBCX->OnChange = [this](vcl::TObject*) { Select(ComboBoxWBCX->ItemIndex()); };
    ListBoxWBCX = vcl::Place<vcl::TListBox>(this, this, "ListBoxWBCX", 0, 0, 10, 10);
    ListBoxWBCX->SetVisible(false);
    // Entry 0 of the list until a stored one replaces it.
    for (const char* line : {"Tavo后台数据管理工具", "",
                             "账套管理，数据升级,数据编辑,数据备份与恢复,数据卸载与重新装入等。"})
        ListBoxWBCX->Items().Add(line);
    LabelFile = vcl::Place<vcl::TLabel>(this, this, "LabelFile", 12, 44, 344, 18, "文件名：");
    LabelBZ = vcl::Place<vcl::TLabel>(this, this, "LabelBZ", 12, 66, 344, 36, "备注：");
    // Long command lines and remarks stay left of the buttons.
    LabelFile->SetAutoSize(false);
    LabelFile->SetBounds(12, 44, 344, 18);
    LabelBZ->SetAutoSize(false);
    LabelBZ->SetWordWrap(true);
    LabelBZ->SetBounds(12, 66, 344, 36);
    // Returns the edit together with its label, because ShowEntryEdits has to show and hide both.
    auto edit = [this](const char* name, const char* label, const char* caption, int top) {
        auto* shown = vcl::Place<vcl::TLabel>(this, this, label, 12, top + 3, 60, 18, caption);
        auto* field = vcl::Place<vcl::TEdit>(this, this, name, 76, top, 280, 22);
        return std::pair{field, shown};
    };
    std::tie(EditName, labelName_) = edit("EditName", "LabelName", "名称", 110);
    std::tie(EditCommand, labelCommand_) = edit("EditCommand", "LabelCommand", "命令行", 140);
    std::tie(EditRemark, labelRemark_) = edit("EditRemark", "LabelRemark", "备注", 170);
    auto button = [this](const char* name, const char* caption, int left, int top) {
        return vcl::Place<vcl::TButton>(this, this, name, left, top, 90, 28, caption);
    };
    BitBtnRun = button("BitBtnRun", "执行(&R)", 368, 10);
    BitBtnRun->OnClick = [this](vcl::TObject*) { RunClick(); };
    BitBtnCancel = button("BitBtnCancel", "取消(&C)", 368, 42);
    // Cancel closes the dialog without passing through RunClick, so chosen_ is not set.
    BitBtnCancel->SetModalResult(vcl::mrCancel);
    BitBtnNew = button("BitBtnNew", "新增(&N)", 368, 74);
    BitBtnNew->OnClick = [this](vcl::TObject*) { NewClick(); };
    BitBtnEdit = button("BitBtnEdit", "修改(&E)", 368, 106);
    BitBtnEdit->OnClick = [this](vcl::TObject*) { EditClick(); };
    BitBtnDelete = button("BitBtnDelete", "删除(&D)", 368, 138);
    BitBtnDelete->OnClick = [this](vcl::TObject*) { DeleteClick(); };
    button("BitBtnHelp", "帮助(&H)", 368, 170)->SetHelpContext(10710);
    BitBtnSave = button("BitBtnSave", "存盘(&S)", 76, 206);
    BitBtnSave->OnClick = [this](vcl::TObject*) { SaveClick(); };
    BitBtnAbandon = button("BitBtnAbandon", "放弃(&B)", 172, 206);
    BitBtnAbandon->OnClick = [this](vcl::TObject*) { AbandonClick(); };
    ShowEntryEdits(false);

    FormStorage1 = new vcl::TFormStorage(this);
    FormStorage1->SetName("FormStorage1");
    // The combo box's item index is not among the stored properties; its tag stands in for it.
    FormStorage1->StoredProps() = {"ComboBoxWBCX.Tag", "ListBoxWBCX.Items"};
    OnShow = [this](vcl::TObject*) { FormShow(); };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction&) {
        // Puts the selected index where FormShow looks for it the next time.
        ComboBoxWBCX->SetTag(ComboBoxWBCX->ItemIndex());
    };
}

int TFormExecProgram::EntryCount() const {
    // Whole entries count: with 7 lines the division gives 2, and the odd line is left out.
    return ListBoxWBCX->Items().Count() / LinesPerEntry;
}

std::string TFormExecProgram::EntryText(int index, int line) const {
    const int at = index * LinesPerEntry + line;
    // An index of -1, as a combo box without a selection gives, or one past the end yields empty
    // text, so callers need no check of their own.
    return index >= 0 && at < ListBoxWBCX->Items().Count() ? ListBoxWBCX->Items().Strings(at)
                                                           : std::string();
}

void TFormExecProgram::FillNames(int index) {
    // Clearing the items drops the selection too, so the entry to show comes in as a parameter.
    ComboBoxWBCX->Items().Clear();
    for (int i = 0; i < EntryCount(); ++i) ComboBoxWBCX->Items().Add(EntryText(i, 0));
    Select(index);
}

void TFormExecProgram::FormShow() {
    const int stored = static_cast<int>(ComboBoxWBCX->Tag());
    // Mode 1 returns to the entry selected last time, provided the index still fits the list; any
    // other mode starts at entry 0.
    FillNames(mode_ == 1 && stored >= 0 && stored < EntryCount() ? stored : 0);
}

void TFormExecProgram::Select(int index) {
    // An index outside the list falls back to entry 0, and the labels and buttons below follow the
    // corrected value.
    if (index < 0 || index >= EntryCount()) index = 0;
    ComboBoxWBCX->SetItemIndex(index);
    LabelFile->SetCaption("文件名：" + EntryText(index, 1));
    LabelFile->SetHint(EntryText(index, 1));
    LabelBZ->SetCaption("备注：" + EntryText(index, 2));
    LabelBZ->SetHint(EntryText(index, 2));
    BitBtnRun->SetEnabled(!base::Trim(ComboBoxWBCX->Text()).empty());
    // Entry 0 is not to be deleted; DeleteClick checks this again.
    BitBtnDelete->SetEnabled(index > 0);
}

void TFormExecProgram::ShowEntryEdits(bool visible) {
    for (vcl::TControl* control : std::initializer_list<vcl::TControl*>{
             EditName, EditCommand, EditRemark, labelName_, labelCommand_, labelRemark_, BitBtnSave,
             BitBtnAbandon})
        control->SetVisible(visible);
}

void TFormExecProgram::NewClick() {
    // Tells SaveClick to append an entry instead of overwriting the selected one.
    adding_ = true;
    EditName->SetText("");
    EditCommand->SetText("");
    EditRemark->SetText("");
    ShowEntryEdits(true);
}

void TFormExecProgram::EditClick() {
    adding_ = false;
    // Borrowed to load the selected entry's texts into the edits. It also hides them, so they must
    // be shown after this call, not before.
    AbandonClick();
    ShowEntryEdits(true);
}

void TFormExecProgram::AbandonClick() {
    const int index = ComboBoxWBCX->ItemIndex();
    EditName->SetText(EntryText(index, 0));
    EditCommand->SetText(EntryText(index, 1));
    EditRemark->SetText(EntryText(index, 2));
    ShowEntryEdits(false);
}

void TFormExecProgram::SaveClick() {
    vcl::TStrings& lines = ListBoxWBCX->Items();
    int index = ComboBoxWBCX->ItemIndex();
    if (adding_) {
        // The new entry goes behind the last: with 2 entries the index is 2, and its lines are
        // items 6 to 8. The blank lines come first because SetStrings replaces items that exist.
        index = EntryCount();
        for (int i = 0; i < LinesPerEntry; ++i) lines.Add("");
    }
    lines.SetStrings(index * LinesPerEntry, EditName->Text());
    lines.SetStrings(index * LinesPerEntry + 1, EditCommand->Text());
    lines.SetStrings(index * LinesPerEntry + 2, EditRemark->Text());
    adding_ = false;
    ShowEntryEdits(false);
    // The name may have changed, so the names are built anew and the saved entry is selected.
    FillNames(index);
}

void TFormExecProgram::DeleteClick() {
    const int index = ComboBoxWBCX->ItemIndex();
    if (index <= 0) return;
    // The same position is deleted each time, because the lines behind move up: for entry 1,
    // deleting item 3 three times removes the former items 3, 4 and 5.
    for (int i = 0; i < LinesPerEntry; ++i) ListBoxWBCX->Items().Delete(index * LinesPerEntry);
    // The count is already the smaller one here. Of three entries, deleting entry 2 leaves 2 and
    // selects entry 1; deleting entry 1 selects the one that moved into its place.
    FillNames(index < EntryCount() ? index : index - 1);
}

void TFormExecProgram::RunClick() {
    // Taken from the list, not from the edits, so a command line typed but not saved is not run.
    chosen_ = std::string(base::Trim(EntryText(ComboBoxWBCX->ItemIndex(), 1)));
    SetModalResult(vcl::mrOk);
}

void RunUserProgram(int mode) {
    TFormExecProgram form(nullptr, mode);
    form.ShowModal();
    const std::string command = form.ChosenCommand();
    // Ends here without a question when the chosen entry has a blank command line.
    if (command.empty()) return;
    // The command line comes from a list anyone at this desk may have edited: it is started
    // only when the operator agrees, and as a program with its arguments.
    if (vcl::MessageDlg("确定运行程序" + command + "吗？", vcl::mtConfirmation,
                        {vcl::mbYes, vcl::mbNo}) != vcl::mrYes)
        return;
    win::WinExec(command);
}

}  // namespace common
