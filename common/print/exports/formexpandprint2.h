#pragma once

// The export dialog: the file kind, the target file, the separator of the text kind, and the
// button that writes the file; for a report that names its condition lists, continuous output
// over them to files or to the printer, with its progress.

#include "platform/vcl/buttons.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/progressbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace common {

class TExpandPrint2;

class TFormExpandPrint2 : public vcl::TForm {
public:
    TFormExpandPrint2(TExpandPrint2* owner);
    ~TFormExpandPrint2() override;

    vcl::TCheckBox* CheckBoxPrintToFile;
    vcl::TLabel* LabelFileStyle;
    vcl::TComboBox* ComboBoxFileStyle;
    vcl::TLabel* LabelFileName;
    vcl::TComboEdit* FilenameEditFileName;
    vcl::TLabel* LabelFGF;
    vcl::TComboBox* ComboBoxFGF;
    vcl::TLabel* LabelMess;
    vcl::TBitBtn* BitBtnOut;
    vcl::TCheckBox* CheckBoxLXDY;
    vcl::TRadioGroup* RadioGroupDYFW;
    vcl::TBitBtn* BitBtnPrint;
    vcl::TCheckBox* CheckBoxEmpty;
    vcl::TCheckBox* CheckBoxPageNumber;
    vcl::TSpinEdit* SpinEditPageNumber;
    vcl::TGroupBox* GroupBoxPrinting;
    vcl::TProgressBar* GaugeProcess;
    vcl::TBitBtn* BitBtnCancel;

    // Both action buttons: the file, continuous printing or the report's own print.
    void BitBtnOutClick(vcl::TObject* sender);

private:
    void ComboBoxFileStyleChange(vcl::TObject* sender);
    void CheckBoxPrintToFileClick(vcl::TObject* sender);
    // Shows the continuous controls when the report names its lists, else hides them.
    void ShowContinuousControls();
    void ChooseFile(vcl::TObject* sender);

    TExpandPrint2* export_;
};

}  // namespace common
