#pragma once

#include "common/controls/wstringgrid.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"

namespace paydesk {

// "个人所得税税率表": the company's brackets, read-only. Modal, freed when it closes.
class TFormSLsetup : public vcl::TForm {
public:
    explicit TFormSLsetup(vcl::TComponent* owner);

    common::TWStringgrid* StringGridSL;
    vcl::TBitBtn* BitBtnExit;

    void FormShow();
};

void ShowIncomeTaxRateTable();

}  // namespace paydesk
