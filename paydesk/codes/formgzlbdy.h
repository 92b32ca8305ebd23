#pragma once

#include <string>

#include "platform/data/clientdataset.h"
#include "platform/vcl/datetimepicker.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/listview.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// The wage categories of the company on three pages: "DYGZLB" creates and deletes categories,
// "BJGZLB" switches the session to a category and business date, "DYHZGZ" chooses the
// categories of the summary category. A creation or a deletion is one transaction.
class TFormGZLBDY : public vcl::TForm {
public:
    TFormGZLBDY(vcl::TComponent* owner, int mode);

    vcl::TNotebook* Notebook1 = nullptr;
    // DYGZLB
    vcl::TListView* ListViewGZLB = nullptr;
    vcl::TEdit* EditLBMC = nullptr;
    vcl::TSpinEdit* SpinEditCS = nullptr;
    vcl::TButton* ButtonAdd = nullptr;
    vcl::TButton* ButtonDelete = nullptr;
    vcl::TButton* ButtonOK = nullptr;
    vcl::TButton* ButtonCancel = nullptr;
    // BJGZLB
    vcl::TComboBox* ComboBoxLBMC = nullptr;
    vcl::TDateTimePicker* DateTimePickerYWRQ = nullptr;
    vcl::TButton* ButtonSwitch = nullptr;
    // DYHZGZ
    vcl::TListView* ListViewUnSelected = nullptr;
    vcl::TListView* ListViewSelected = nullptr;
    vcl::TRadioButton* RadioDefault = nullptr;
    vcl::TRadioButton* RadioCustom = nullptr;
    vcl::TButton* ButtonSummaryOK = nullptr;

    void AddClick();
    void OKClick();
    void CancelClick();
    void DeleteClick();
    void SwitchClick();
    // Moves the selected (or all) categories between the summary lists.
    void MoveSummary(bool toSelected, bool all);
    // Writes the summary flags; false after the message.
    bool SaveSummary(bool refuseEmpty);
    bool SummaryChanged() const { return summaryChanged_; }

private:
    void LoadCategoryLists();
    void ShowInitialState();
    void SelectCategory(vcl::TListItem* item);
    void UpdateStatusBar();

    data::TClientDataSet ClientDataSetGZLB;
    bool summaryChanged_ = false;
    int logNumber_ = -1;
};

// Registers OpenWageCategories: with the right to edit categories, the dialog on the page of
// the command's mode ("0", "1", "2").
void RegisterWageCategoryOpener();

}  // namespace paydesk
