#pragma once

#include "platform/vcl/forms.h"

namespace vcl {
class TButton;
class TListBox;
class TSpinEdit;
}  // namespace vcl

namespace assetdesk {

// "卡片复制条件设置": how many copies to make and which card items are typed per copy instead
// of copied from the source card.
class TFormKPFZSetup : public vcl::TForm {
public:
    explicit TFormKPFZSetup(vcl::TComponent* owner);

    vcl::TListBox* ListBoxFZXM;
    vcl::TListBox* ListBoxLRXM;
    vcl::TButton* ButtonToEntry;
    vcl::TButton* ButtonToCopied;
    vcl::TSpinEdit* SpinEdit1;
    vcl::TButton* ButtonOK;
    vcl::TButton* ButtonReturn;

private:
    void FillCopyItemLists();
    void Move(vcl::TListBox* from, vcl::TListBox* to, bool keepCode);
};

}  // namespace assetdesk
