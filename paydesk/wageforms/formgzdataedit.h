#pragma once

#include <string>

#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/grids.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

class TFormGZBJ;

// "工资项目数据页编辑": one employee of the editor's rows as a list of item and value, typed
// and saved together (all values of the row or none), stepped from employee to employee and
// found by name, code or mnemonic. The editor's cursor is the current employee.
class TFormGZDataEdit : public vcl::TForm {
public:
    TFormGZDataEdit(vcl::TComponent* owner, TFormGZBJ& editor);

    vcl::TLabel* LabelHeader = nullptr;
    vcl::TEdit* Edit_ZYXM = nullptr;
    vcl::TEdit* Edit_ZYDM = nullptr;
    vcl::TEdit* Edit_ZYZJ = nullptr;
    vcl::TListBox* ListBox_ZY = nullptr;
    vcl::TStringGrid* WStringgrid_XM = nullptr;
    vcl::TCheckBox* CheckBoxAutoSave = nullptr;
    vcl::TButton* ButtonPrior = nullptr;
    vcl::TButton* ButtonNext = nullptr;
    vcl::TButton* ButtonSave = nullptr;
    vcl::TButton* ButtonCancel = nullptr;
    vcl::TButton* ButtonExit = nullptr;

    bool Modified() const { return modified_; }
    // Writes the page's values into the current row and applies it; false after the message.
    bool SaveClick();
    void MoveBy(int distance);
    // Whether the value cell of a grid row takes the key, by its item's type, length and
    // decimals over the cell's whole text.
    bool KeyAccepted(int row, char key) const;
    // Searches the run's employees by what was typed into one of the three boxes.
    void Search(vcl::TEdit* box);
    void ChooseMatch(int index);

private:
    void BuildItems();
    void FillFromRow();
    bool AskToSave();

    TFormGZBJ& editor_;
    data::TClientDataSet& rows_;
    data::TClientDataSet employees_;
    bool modified_ = false;
    bool filling_ = false;
};

}  // namespace paydesk
