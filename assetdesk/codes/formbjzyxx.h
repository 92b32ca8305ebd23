#pragma once

#include <string>

#include "common/controls/smaskedit.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

class TFormJLBM;

// One staff member of PUBZYXX, edited on the department window's staff rows: a new one or the
// current row, with stepping through the rows and adding more without closing. Without the
// right "(固资)职员信息_定义" the window only shows and steps.
class TFormBJZYXX : public vcl::TForm {
public:
    TFormBJZYXX(vcl::TComponent* owner, TFormJLBM& departments);
    ~TFormBJZYXX() override;

    vcl::TEdit* EditZYDM = nullptr;
    vcl::TEdit* EditZYXM = nullptr;
    vcl::TEdit* EditZJM = nullptr;
    common::TSMaskEdit* SMaskEditBMDM = nullptr;
    vcl::TComboBox* ComboBoxXB = nullptr;
    vcl::TEdit* EditSFZH = nullptr;
    vcl::TDateTimePicker* DateTimePickerCSNY = nullptr;
    vcl::TComboBox* ComboBoxWHCD = nullptr;
    vcl::TDateTimePicker* DateTimePickerDZRQ = nullptr;
    vcl::TEdit* EditZW = nullptr;
    vcl::TEdit* EditTEL = nullptr;
    vcl::TEdit* EditEMAIL = nullptr;
    vcl::TEdit* EditBZ = nullptr;
    vcl::TButton* BitBtnFirst = nullptr;
    vcl::TButton* BitBtnPrior = nullptr;
    vcl::TButton* BitBtnNext = nullptr;
    vcl::TButton* BitBtnLast = nullptr;
    vcl::TButton* BitBtnConfirm = nullptr;
    vcl::TButton* BitBtnCancelEdit = nullptr;
    vcl::TButton* BitBtnAdd = nullptr;
    vcl::TButton* BitBtnClose = nullptr;

    bool Dirty() const { return dirty_; }
    bool NewRecord() const { return newRecord_; }

    // Fills the boxes from the current staff row (existing record).
    void LoadRecord();
    // Empties the boxes for a new staff member.
    void ClearRecord();
    // The department tree picker; a chosen code replaces the box's text (marking the record
    // changed), a cancel leaves it.
    void DepartmentButtonClick();
    // Sets the department box without marking the record changed.
    void SetDepartment(const std::string& code);
    // Shows or hides the editing controls by the operator's right.
    void ApplyRights();

    // Confirm: the checks, then the save; false when a check refused.
    bool ConfirmClick();
    void CancelEditClick();
    void AddClick();
    void FirstClick();
    void PriorClick();
    void NextClick();
    void LastClick();

    // The window's keys: Esc closes, Page Up and Down step, Ctrl+Home and Ctrl+End go to the
    // ends (refused while the record is changed), Ctrl+O confirms, Ctrl+C cancels editing.
    void KeyDown(vcl::WORD& key, vcl::TShiftState shift);

private:
    // The digits of the national identity number.
    static constexpr int IdentityNumberLength = 18;

    void Build();
    void BuildOther(vcl::TGroupBox* group);
    void FitIdentityNumber();
    void MarkDirty();
    void SetClean(bool newRecord);
    void UpdateNavigation();
    bool Check(bool withDepartment);
    void Save();
    void CloseQuery(bool& canClose);

    TFormJLBM& departments_;
    bool dirty_ = false;
    bool newRecord_ = false;
    bool filling_ = false;
    std::string currentCode_;
    int logRow_ = 0;
};

// Opens the editor modally on the department window's staff: for a new staff member of the
// selected department, or on the current staff row.
void RunStaffEditor(TFormJLBM& departments, bool add);

}  // namespace assetdesk
