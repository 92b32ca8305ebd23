#pragma once

#include <string>

#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "排序" of the wage editor: a main and a secondary wage item, each ascending or descending,
// made the rows' order "MYIndex" and remembered in GZsys.ini (IndexFields, IndexDescFields)
// for the next opening of the editor.
class TForm_order : public vcl::TForm {
public:
    TForm_order(vcl::TComponent* owner, data::TClientDataSet& rows);

    vcl::TListBox* ListBoxItems = nullptr;
    vcl::TLabel* LabelMain = nullptr;
    vcl::TLabel* LabelSecond = nullptr;
    vcl::TRadioButton* RadioMainAsc = nullptr;
    vcl::TRadioButton* RadioMainDesc = nullptr;
    vcl::TRadioButton* RadioSecondAsc = nullptr;
    vcl::TRadioButton* RadioSecondDesc = nullptr;
    vcl::TButton* ButtonMain = nullptr;
    vcl::TButton* ButtonSecond = nullptr;
    vcl::TButton* ButtonOK = nullptr;
    vcl::TButton* ButtonCancel = nullptr;

    void OKClick();

private:
    // Moves the list's selected item into a group, the group's previous item back.
    void MoveInto(std::string& chosen, vcl::TLabel* label);
    std::string FieldOf(const std::string& name) const;

    data::TClientDataSet& rows_;
    data::TClientDataSet ClientDataSet_GZXM;
    std::string main_, second_;
};

void OpenDisplayOrder(data::TClientDataSet& rows);

}  // namespace paydesk
