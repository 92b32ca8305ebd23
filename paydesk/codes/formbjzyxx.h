#pragma once

#include <memory>
#include <string>

#include "common/controls/smaskedit.h"
#include "paydesk/codes/employeephoto.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/datetimepicker.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/updown.h"

namespace paydesk {

class TFormJLBM;

// "编辑职员信息": one employee record (GZ_ZYXX: a row per company, category and employee code)
// of the departments-and-employees window's list, shown, added or changed. The picker fields
// hold "code name"; a code is looked up in its table of the company when the field is left. A
// changed employee's row of the open pay run of his old category follows him (name, department,
// type, bank, category and the run of the new category, the items the new category does not
// inherit cleared), or goes when his pay is stopped and stopped employees are not shown; the
// record and the row are written in one transaction. The photo is kept in the record's image
// column, written only when it was chosen or cleared. A modal dialog over the host's list.
class TFormBJZYXX : public vcl::TForm {
public:
    TFormBJZYXX(vcl::TComponent* owner, TFormJLBM& host);

    vcl::TEdit* EditZYDM;
    vcl::TEdit* EditZYXM;
    vcl::TEdit* EditZJM;
    vcl::TComboBox* ComboBoxXB;
    common::TSMaskEdit* SMaskEditBMDM;
    common::TSMaskEdit* SMaskEditGZLB;
    common::TSMaskEdit* SMaskEditZYLX;
    common::TSMaskEdit* SMaskEditYHMC;
    common::TSMaskEdit* SMaskEditYSKM;
    vcl::TEdit* EditYHZH;
    vcl::TEdit* EditGZTF;
    vcl::TUpDown* UpDownGZTF;
    vcl::TEdit* EditJSFF;
    vcl::TUpDown* UpDownJSFF;
    vcl::TDateTimePicker* DateTimePickerDZRQ;
    vcl::TComboBox* ComboBoxXL;
    vcl::TComboBox* EditMZ;
    vcl::TComboBox* EditZW;
    vcl::TComboBox* EditZC;
    vcl::TSpinEdit* RxSpinEditGL;
    vcl::TEdit* WEditSFZHM;
    vcl::TButton* SpeedButtonFirst;
    vcl::TButton* SpeedButtonPrior;
    vcl::TButton* SpeedButtonNext;
    vcl::TButton* SpeedButtonLast;
    vcl::TButton* SpeedButtonOk;
    vcl::TButton* SpeedButtonCancel;
    vcl::TButton* SpeedButtonClose;
    vcl::TButton* BitBtnAdd;
    // PanelPhoto with ImagePhoto and its menu; the photo goes with the record.
    std::unique_ptr<TEmployeePhoto> Photo;

    bool Changed() const { return changed_; }
    bool Adding() const { return adding_; }

    void ShowCurrentEmployee();
    // Fills every field but the code and the category from the list's record of the code.
    bool FillFromEmployee(const std::string& code);
    void PrepareNewEmployee();
    void ApplyEditRights();
    // The department field takes the code with its name without counting as an edit.
    void SetDepartmentQuietly(const std::string& code);
    void SpeedButtonOkClick();
    void SpeedButtonCancelClick();
    // A picker field left: its code looked up, completed to "code name" or refused.
    bool CheckField(common::TSMaskEdit* field);

private:
    void BuildFields();
    void BuildButtons();
    void FillChoiceLists();
    void MarkChanged();
    void SetBrowseButtons();
    void Move(int how);
    bool RunChecks();
    void SaveEmployee();
    std::string CodeWithName(const std::string& kind, const std::string& code);
    bool EmployeeExists(const std::string& code);
    std::string CategoryPayYear(const std::string& category);
    int CategoryPayRun(const std::string& category, const std::string& year);
    void FormCloseQuery(bool& canClose);

    TFormJLBM& host_;
    bool changed_ = false;
    bool adding_ = false;
    bool filling_ = false;
    bool fieldCheckPassed_ = true;
    int logNumber_ = -1;
};

}  // namespace paydesk
