#pragma once

#include <string>

#include "paydesk/reports/paysliplayout.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// The setup of the pay-slip layout ("工资条打印格式设定"): the style, the strip style's and the
// label style's settings on a notebook page each, the page break by department, and which item
// captions are printed outside the label's sealed part. Its caller fills ListBox1 with the
// candidate captions before showing it; OK writes the layout file.
class TFormGZTConfig : public vcl::TForm {
public:
    TFormGZTConfig(vcl::TComponent* owner, std::string fileName);

    vcl::TComboBox* ComboBoxGZT = nullptr;
    vcl::TNotebook* Notebook1 = nullptr;
    vcl::TCheckBox* CheckBoxWrap = nullptr;
    vcl::TCheckBox* CheckBoxBoder = nullptr;
    vcl::TCheckBox* CheckBoxSplit = nullptr;
    vcl::TSpinEdit* SpinEditFont1 = nullptr;
    vcl::TSpinEdit* SpinEditSpace = nullptr;
    vcl::TEdit* WEditAllX = nullptr;
    vcl::TEdit* WEditAllY = nullptr;
    vcl::TEdit* WEditOutTop = nullptr;
    vcl::TEdit* EditTitle = nullptr;
    vcl::TEdit* FilenameEdit1 = nullptr;
    vcl::TSpinEdit* SpinEditFont2 = nullptr;
    vcl::TEdit* WEditxmHeight = nullptr;
    vcl::TEdit* WEditxmLeft = nullptr;
    vcl::TEdit* WEditxmTop = nullptr;
    vcl::TCheckBox* CheckBoxOutLine = nullptr;
    vcl::TCheckBox* CheckBoxInline = nullptr;
    vcl::TListBox* ListBox1 = nullptr;
    vcl::TListBox* ListBox2 = nullptr;
    vcl::TButton* SpeedButtonRight = nullptr;     // ">"
    vcl::TButton* SpeedButtonLeft = nullptr;      // "<"
    vcl::TButton* SpeedButtonAllRight = nullptr;  // ">>"
    vcl::TButton* SpeedButtonAllLeft = nullptr;   // "<<"
    vcl::TCheckBox* CheckBoxPageByBM = nullptr;
    vcl::TGroupBox* GroupBoxWidth = nullptr;
    vcl::TRadioButton* RadioButtonBT = nullptr;
    vcl::TRadioButton* RadioButtonGZX = nullptr;
    vcl::TButton* Button1 = nullptr;  // 确定(&O)
    vcl::TButton* Button2 = nullptr;  // 取消(&C)

    const std::string& FileName() const { return fileName_; }

    void FormShow();
    void ComboBoxGZTChange();
    void SpeedButton1Click(vcl::TObject* sender);
    void Button1Click();
    // The number in a text, or 0 when the text is no number.
    static double FloatOrZero(const std::string& text);

private:
    void BuildStripPage(vcl::TWinControl* page);
    void BuildLabelPage(vcl::TWinControl* page);
    void ShowLayout(const reports::TPaySlipLayout& layout);
    reports::TPaySlipLayout LayoutOfControls();

    std::string fileName_;
};

}  // namespace paydesk
