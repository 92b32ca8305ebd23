#pragma once

#include <string>

#include "platform/vcl/forms.h"
#include "platform/vcl/placement.h"
#include "platform/vcl/stdctrls.h"

namespace common {

// "外部程序调用": the operator's list of outside programs (name, command line, remark), kept
// between runs with the choice last made; 执行 hands the chosen command line back.
class TFormExecProgram : public vcl::TForm {
public:
    // Mode 1 selects the entry chosen last time, mode 0 the first.
    TFormExecProgram(vcl::TComponent* owner, int mode);

    vcl::TComboBox* ComboBoxWBCX = nullptr;
    vcl::TListBox* ListBoxWBCX = nullptr;  // hidden: three lines an entry
    vcl::TLabel* LabelFile = nullptr;
    vcl::TLabel* LabelBZ = nullptr;
    vcl::TEdit* EditName = nullptr;
    vcl::TEdit* EditCommand = nullptr;
    vcl::TEdit* EditRemark = nullptr;
    vcl::TButton* BitBtnRun = nullptr;
    vcl::TButton* BitBtnNew = nullptr;
    vcl::TButton* BitBtnEdit = nullptr;
    vcl::TButton* BitBtnDelete = nullptr;
    vcl::TButton* BitBtnSave = nullptr;
    vcl::TButton* BitBtnAbandon = nullptr;
    vcl::TButton* BitBtnCancel = nullptr;
    vcl::TFormStorage* FormStorage1 = nullptr;

    // The command line chosen by 执行, trimmed; empty when none was.
    const std::string& ChosenCommand() const { return chosen_; }
    int EntryCount() const;

    void NewClick();
    void EditClick();
    void SaveClick();
    void AbandonClick();
    void DeleteClick();
    void RunClick();
    void Select(int index);

private:
    std::string EntryText(int index, int line) const;
    void FillNames(int index);
    void ShowEntryEdits(bool visible);
    void FormShow();

    vcl::TLabel* labelName_ = nullptr;
    vcl::TLabel* labelCommand_ = nullptr;
    vcl::TLabel* labelRemark_ = nullptr;
    int mode_;
    bool adding_ = false;
    std::string chosen_;
};

// Shows the list; a command chosen is started, after the operator has confirmed it, as a
// program with its arguments, never through a shell.
void RunUserProgram(int mode);

}  // namespace common
