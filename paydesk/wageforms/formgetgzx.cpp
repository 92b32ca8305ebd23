/*
 * Lets the operator pick one wage item from a modal list and returns its name in brackets, ready
 * to be put into a formula.
 */
#include "paydesk/wageforms/formgetgzx.h"

#include "platform/vcl/place.h"

namespace paydesk {

TFormGetGZX::TFormGetGZX(vcl::TComponent* owner, const std::vector<std::string>& items)
    : vcl::TForm(owner) {
    SetName("FormGetGZX");
    SetCaption("选择项目");
    SetBorderStyle(vcl::bsDialog);
    SetBounds(0, 0, 220, 320);
    SetPosition(vcl::poScreenCenter);
    ListBoxGZX = vcl::Place<vcl::TListBox>(this, this, "ListBoxGZX", 8, 8, 196, 270);
    ListBoxGZX->SetHint("双击选定项目");
    ListBoxGZX->SetShowHint(true);
    for (const std::string& item : items) ListBoxGZX->Items().Add(item);
    ListBoxGZX->OnDblClick = [this](vcl::TObject*) {
        const int index = ListBoxGZX->ItemIndex();
        // A double click with no item selected leaves the dialog open.
        if (index < 0) return;
        result_ = "[" + ListBoxGZX->Items()[index] + "]";
        SetModalResult(vcl::mrOk);
    };
}

std::string PickWageItem(const std::vector<std::string>& items) {
    TFormGetGZX picker(nullptr, items);
    picker.ShowModal();
    // The result is set only by a double click on an item, so closing the window any other way
    // returns an empty string.
    return picker.Result();
}

}  // namespace paydesk
