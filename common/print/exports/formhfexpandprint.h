#pragma once

// The payroll export's dialog: the file type, the file name and the text type's separator.
// Freed by its caller when it closes.

#include "platform/vcl/buttons.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace common {

class THFExpandPrint;

class TFormHFExpandPrint : public vcl::TForm {
public:
    explicit TFormHFExpandPrint(THFExpandPrint* owner);

    vcl::TGroupBox* GroupBoxOut;
    vcl::TComboBox* ComboBoxFileStyle;
    vcl::TComboEdit* FilenameEditFileName;
    vcl::TComboBox* ComboBoxFGF;
    vcl::TLabel* LabelMess;
    vcl::TBitBtn* BitBtnOut;
    vcl::TBitBtn* BitBtnCancel;

    void FormShow();
    void ComboBoxFileStyleChange();
    // Writes the file and closes with OK; a failure is shown and the dialog stays open.
    void BitBtnOutClick();

private:
    void ChooseFile();

    THFExpandPrint* export_;
};

}  // namespace common
