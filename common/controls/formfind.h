/*
 * Declares a search form that is tied to one TFinder and lets the user search by either of two
 * combo boxes. codeMode_ records which box is in use, and CodeMode() reports it to callers.
 */
#pragma once

// The find dialog of TFinder (caption "查找").

#include "common/controls/finder.h"
#include "common/controls/lggexchanger.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace common {

class TFormFind : public vcl::TForm {
public:
    TFormFind(vcl::TComponent* owner, TFinder& finder);

    vcl::TGroupBox* GroupBoxCZXX;
    vcl::TRadioButton* RadioButtonDM;
    vcl::TComboBox* ComboBoxDM;
    vcl::TRadioButton* RadioButtonMC;
    vcl::TComboBox* ComboBoxMC;
    vcl::TCheckBox* CheckBoxMHCZ;
    vcl::TPanel* PanelResult;
    vcl::TLabel* LabelResult;
    vcl::TBitBtn* BitBtnFind;
    vcl::TBitBtn* BitBtnCancel;
    vcl::TBitBtn* BitBtnHelp;
    TLggExchanger* LggExchanger1;

    // Whether the code box (rather than the name box) is searched.
    bool CodeMode() const { return codeMode_; }

private:
    void FormShow(vcl::TObject* sender);
    void ComboBoxDMChange(vcl::TObject* sender);
    void BitBtnFindClick(vcl::TObject* sender);
    void BitBtnHelpClick(vcl::TObject* sender);
    void SelectMode(bool code);
    bool Locate(const std::string& field, const std::string& value);

    // Held by reference, so the finder must outlive the form.
    TFinder& finder_;
    // Starts true, so CodeMode() reports the code box until something switches the mode.
    bool codeMode_ = true;
    bool selecting_ = false;
};

}  // namespace common
