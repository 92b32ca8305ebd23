#pragma once

#include "common/controls/wedit.h"
#include "paydesk/tax/incometaxlist.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "筛选条件": three condition rows on the rate or the employee's name, joined by "或者" or
// "并且", turned into the income-tax list's conditions (incometaxlist.h). Made once while the
// program runs and keeps what was typed. Modal.
class TFormSDSFilter : public vcl::TForm {
public:
    explicit TFormSDSFilter(vcl::TComponent* owner);

    vcl::TComboBox* ComboBoxXM[3];
    vcl::TComboBox* ComboBoxTJ[3];
    common::TWEdit* WEditSZ[3];
    vcl::TComboBox* ComboBoxGX1;
    vcl::TComboBox* ComboBoxGX2;
    vcl::TButton* ButtonOK;
    vcl::TButton* ButtonCancel;

    // The conditions the dialog works on: shown from them, replaced on 确定.
    void Edit(tax::TTaxFilter& filter) { filter_ = &filter; }
    void FormShow();
    void ButtonOKClick();
    void ItemChanged(int row);

private:
    tax::TTaxFilter* filter_ = nullptr;
};

// Shows the dialog over the list's conditions.
void OpenIncomeTaxFilter(tax::TTaxFilter& filter);

}  // namespace paydesk
