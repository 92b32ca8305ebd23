#pragma once

// The print scheme editor ("打印配置"): works on the engine read from the last scheme file,
// shows the schemes of the report form, and edits a named scheme's free texts (表外项) and
// columns (表内项) in tenths of a millimetre; adds, saves and deletes schemes.

#include <string>

#include "platform/vcl/comctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace common {

class TFormPrint;

class TFormSetPostion : public vcl::TForm {
public:
    explicit TFormSetPostion(vcl::TComponent* owner);

    vcl::TComboBox* ComboBoxPlan;
    vcl::TButton* ButtonAddCase;
    vcl::TButton* ButtonSave;
    vcl::TButton* ButtonDel;
    vcl::TButton* Button4;
    vcl::TPageControl* PageControl1;
    vcl::TTabSheet* TabSheetOut;
    vcl::TTabSheet* TabSheetIn;
    // 表外项
    vcl::TComboBox* ComboBoxDYX;
    vcl::TComboBox* EditOther;
    vcl::TLabel* LabelHint;
    vcl::TButton* ButtonDYXZT;
    vcl::TCheckBox* CheckBoxOutPrint;
    vcl::TSpinEdit* SpinEditLeft;
    vcl::TSpinEdit* SpinEditTop;
    vcl::TButton* ButtonAdd;
    // 表内项
    vcl::TComboBox* ComboBoxDYXIn;
    vcl::TEdit* EditCol;
    vcl::TCheckBox* CheckBoxInPrint;
    vcl::TSpinEdit* SpinEditWidth;
    vcl::TButton* ButtonDYXZTIn;
    vcl::TRadioButton* RadioButtonLeft;
    vcl::TRadioButton* RadioButtonRight;
    vcl::TRadioButton* RadioButtonCenter;
    vcl::TCheckBox* CheckBoxSubTotal;
    vcl::TRadioButton* RadioButtonSum;
    vcl::TRadioButton* RadioButtonCount;
    vcl::TRadioButton* RadioButtonText;
    vcl::TEdit* EditText;

    // Applies the chosen scheme in the editor: false with "该方案未定义！" for a named scheme
    // whose file is missing.
    bool ApplyInEditor(const std::string& name);
    // The editor's copy from screen pixels to tenths of a millimetre.
    void ScreenToSchemeUnits();

private:
    void BuildOuterTab();
    void BuildInnerTab();
    void WireHandlers();
    void FormShow(vcl::TObject* sender);
    void FillLists();
    void ShowOther();
    void ShowColumn();
    void ColumnFootChanged();
    void ButtonAddCaseClick(vcl::TObject* sender);
    void ButtonSaveClick(vcl::TObject* sender);
    void ButtonDelClick(vcl::TObject* sender);
    std::string OtherEntry(int index) const;
    std::string ColumnEntry(int index) const;

    bool adding_ = false;
    bool showing_ = false;
};

}  // namespace common
