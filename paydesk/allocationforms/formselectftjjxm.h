#pragma once

#include <string>
#include <vector>

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "选择项目": the numeric wage items of the category that an allocation type adds ('A') or
// deducts ('D'); the chosen list starts from the type's own list. Modal.
class TFormSelectFtJJxm : public vcl::TForm {
public:
    TFormSelectFtJJxm(vcl::TComponent* owner, char mode, std::vector<std::string> chosen);

    char Mode;
    vcl::TLabel* LabelType;
    vcl::TListBox* ListBoxGzx;
    vcl::TListBox* ListBoxSelected;
    vcl::TButton* ButtonAll;     // >>
    vcl::TButton* ButtonOne;     // >
    vcl::TButton* ButtonBack;    // <
    vcl::TButton* ButtonAllBack; // <<
    vcl::TBitBtn* BitBtnOk;
    vcl::TBitBtn* BitBtnCancel;

    void FormShow();
    // "ADD" the selected available items, "TA" all of them, "DEC" the selected chosen ones,
    // "TD" all of them.
    void MoveChooserItems(const std::string& how);
    void UpdateButtons();
    std::vector<std::string> Chosen() const;

private:
    std::vector<std::string> initial_;
};

// Runs the chooser; true with the chosen items in their order when it was confirmed.
bool ChooseAllocationItems(char mode, std::vector<std::string>& items);

}  // namespace paydesk
