#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/pickers/pickerscope.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/treeview.h"

namespace common {

// The account picker: the company's general-ledger accounts as a tree under the five account
// classes, with each account's mnemonic and auxiliary-accounting marks, searched by code,
// name or mnemonic.
class TFormSelectKM : public vcl::TForm {
public:
    // The chosen account code after OK, else empty. The extra condition is statement text of
    // the calling code on GL_KMXX columns; the initial code is searched for at opening.
    static std::string SelectAccount(const TPickerScope& scope, const std::string& condition,
                                     const std::string& initialCode);

    TFormSelectKM(vcl::TComponent* owner, const TPickerScope& scope, std::string condition);
    ~TFormSelectKM() override;

    // False when a statement failed (the message has been shown).
    bool Loaded() const { return loaded_; }
    const std::string& Chosen() const { return chosen_; }

    vcl::TTreeView* TreeViewKMXX = nullptr;
    vcl::TEdit* EditDM = nullptr;
    vcl::TEdit* EditMC = nullptr;
    vcl::TEdit* EditZJM = nullptr;
    vcl::TGroupBox* GroupBoxFZHS = nullptr;
    // In the order of the marks' characters: 0 1 2 3 4 5 6 7 S W X.
    std::array<vcl::TCheckBox*, 11> CheckBoxes{};
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;
    vcl::TPopupMenu* PopupMenuKM = nullptr;
    vcl::TMenuItem* FirstLevel = nullptr;
    vcl::TMenuItem* AllLevels = nullptr;
    vcl::TMenuItem* Ascending = nullptr;
    vcl::TMenuItem* Descending = nullptr;

    void OkClick();

private:
    struct TMarks {
        std::string Code, Mnemonic, Flags;
    };
    bool Load();
    void BuildClass(data::TClientDataSet& rows, int accountClass);
    void ShowAccount();
    void SearchCode();
    void SearchName();
    void SearchMnemonic();
    void SelectQuietly(vcl::TTreeNode* node);
    void SetBoxes(const std::string& code, const std::string& name, const std::string& mnemonic,
                  vcl::TEdit* keep);
    const TMarks* MarksOf(const std::string& code) const;
    void Sort(bool ascending);
    void ExpandClasses(bool fully);

    TPickerScope scope_;
    std::string condition_;
    std::vector<TMarks> marks_;
    std::vector<vcl::TTreeNode*> classes_;
    bool loaded_ = false;
    bool quiet_ = false;
    std::string chosen_;
};

}  // namespace common
