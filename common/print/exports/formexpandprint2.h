#pragma once

// The export dialog: the file kind, the target file, the separator of the text kind, and the
// button that writes the file. The suite's reports export one file; continuous output over
// a report's condition lists is not offered.

#include "platform/vcl/buttons.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace common {

class TExpandPrint2;

class TFormExpandPrint2 : public vcl::TForm {
public:
    TFormExpandPrint2(TExpandPrint2* owner);

    vcl::TCheckBox* CheckBoxPrintToFile;
    vcl::TLabel* LabelFileStyle;
    vcl::TComboBox* ComboBoxFileStyle;
    vcl::TLabel* LabelFileName;
    vcl::TComboEdit* FilenameEditFileName;
    vcl::TLabel* LabelFGF;
    vcl::TComboBox* ComboBoxFGF;
    vcl::TLabel* LabelMess;
    vcl::TBitBtn* BitBtnOut;
    vcl::TBitBtn* BitBtnCancel;

    void BitBtnOutClick(vcl::TObject* sender);

private:
    void ComboBoxFileStyleChange(vcl::TObject* sender);
    void CheckBoxPrintToFileClick(vcl::TObject* sender);
    void ChooseFile(vcl::TObject* sender);

    TExpandPrint2* export_;
};

}  // namespace common
