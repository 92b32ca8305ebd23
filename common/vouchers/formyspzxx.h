#pragma once

// 原始凭证信息: a voucher line's department, project, employee or business unit, its source
// document's number, date and salesperson, and its quantity and unit price, as its account
// asks. It reads and writes the cells of the editor's current line.

#include "platform/vcl/buttons.h"
#include "platform/vcl/datetimepicker.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace common {

class TFormPZ;

class TFormYSPZXX : public vcl::TForm {
public:
    TFormYSPZXX(vcl::TComponent* owner, TFormPZ& editor, int row);

    // Checks the code of an auxiliary field (1 or 2) as leaving it does; false when refused.
    bool CheckField(int field);

    vcl::TGroupBox* GroupBoxFZHS = nullptr;
    vcl::TLabel* LabelFX1 = nullptr;
    vcl::TEdit* SMaskEditFX1 = nullptr;
    vcl::TSpeedButton* SpeedButtonFX1 = nullptr;
    vcl::TLabel* LabelFXName1 = nullptr;
    vcl::TLabel* LabelFX2 = nullptr;
    vcl::TEdit* SMaskEditFX2 = nullptr;
    vcl::TSpeedButton* SpeedButtonFX2 = nullptr;
    vcl::TLabel* LabelFXName2 = nullptr;
    vcl::TGroupBox* GroupBoxYSDJ = nullptr;
    vcl::TEdit* EditYSDJH = nullptr;
    vcl::TLabel* LabelRQ = nullptr;
    vcl::TDateTimePicker* DateTimePickerRQ = nullptr;
    vcl::TEdit* EditYWYXM = nullptr;
    vcl::TGroupBox* GroupBoxYWSJ = nullptr;
    vcl::TEdit* RxCalcEditSL = nullptr;
    vcl::TEdit* RxCalcEditDJ = nullptr;
    vcl::TCheckBox* CheckBoxDRJF = nullptr;
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;

private:
    // What an auxiliary field holds: its kind letter and the line's cell.
    struct TField {
        char Kind = 0;
        const char* Cell = nullptr;
    };
    void Pick(int field);
    void OkClick();
    bool Changed() const;

    TFormPZ& editor_;
    int row_;
    std::string kinds_;
    TField fields_[2];
    std::string start_[7];
    bool picking_ = false;
};

}  // namespace common
