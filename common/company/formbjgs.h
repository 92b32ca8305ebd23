#pragma once

#include <string>
#include <vector>

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/stdctrls.h"

namespace common {

class TFormJLGS;

// The edit window "编辑公司信息" of the company list: one company of PubGszl over three pages,
// moved over the list's rows, saved by statements with every value quoted. A frozen company
// can change only its freeze box; the code of a saved company never changes.
class TFormBJGS : public vcl::TForm {
public:
    TFormBJGS(vcl::TComponent* owner, TFormJLGS& list, bool adding);
    ~TFormBJGS() override;

    vcl::TPageControl* PageControl1 = nullptr;
    vcl::TCheckBox* CheckBoxDJ = nullptr;
    vcl::TCheckBox* CheckBoxSFHSWB = nullptr;
    vcl::TLabel* THBevelSYZT = nullptr;
    vcl::TComboBox* ComboBoxHY = nullptr;
    vcl::TMemo* MemoJYFW = nullptr;
    vcl::TButton* ButtonFirst = nullptr;
    vcl::TButton* ButtonPrior = nullptr;
    vcl::TButton* ButtonNext = nullptr;
    vcl::TButton* ButtonLast = nullptr;
    vcl::TButton* ButtonSave = nullptr;
    vcl::TButton* ButtonCancel = nullptr;
    vcl::TButton* ButtonAdd = nullptr;
    vcl::TButton* ButtonClose = nullptr;

    // An edit field by its design name ("EditDM"); the person fields ("ComboEditQGB",
    // "ComboEditCW", "ComboEditXX", "ComboEditFRDB") are TSMaskEdit with a picker button.
    vcl::TCustomEdit* Edit(const std::string& name) const;
    bool Modified() const { return modified_; }

    // False when a check refused the entry or the write failed (its message shown).
    bool Save();
    void CancelClick();
    void AddClick();
    void Navigate(int where);  // 0 first, 1 prior, 2 next, 3 last

private:
    struct TField {
        const char* Name;
        const char* Column;
        vcl::TCustomEdit* Control;
    };
    void Build();
    // Fills the fields from the list's current row; navigated: reached by the move buttons.
    void LoadRow(bool navigated);
    void ClearFields();
    void SetFieldStates(bool editable, bool codeEditable);
    void FieldChanged();
    void NameExit();
    bool SiblingNameTaken(const std::string& code, const std::string& name, int levelLength,
                          bool ignoreSelf) const;
    bool Exists(const std::string& code) const;
    bool Execute(const std::string& sql) const;
    std::string Text(const char* name) const;
    std::string StateToWrite(bool inUse) const;
    void NavigationState();
    // The list's rows without the tree's filter, the current company kept.
    void UnfilterRows();
    void CloseQuery(bool& canClose);
    bool AskToSave(bool withCancel, bool& cancelled);

    TFormJLGS& list_;
    std::vector<TField> fields_;
    bool adding_;
    bool loading_ = false;
    bool modified_ = false;
    bool storedFrozen_ = false;
    bool storedInUse_ = false;
    int logRow_ = 0;
};

}  // namespace common
