#pragma once

#include <string>
#include <vector>

#include "assetdesk/register/cardview.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TButton;
class TEdit;
class TListBox;
}  // namespace vcl

namespace assetdesk {

// "显示排序设置": one card item chosen as the register's sort order.
class TFormIndexSetup : public vcl::TForm {
public:
    explicit TFormIndexSetup(vcl::TComponent* owner);

    vcl::TEdit* Edit1;
    vcl::TListBox* ListBox1;
    vcl::TButton* Button1;
    vcl::TButton* Button2;

    // The FA_KP column of the item chosen.
    std::string ChosenColumn() const;

private:
    std::vector<TCardItemRow> items_;
};

// On OK the column of the item chosen; otherwise the column stays as it was.
void ChooseCardSortColumn(std::string& column);

}  // namespace assetdesk
