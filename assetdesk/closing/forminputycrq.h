#pragma once

#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

// The forecast's period dialog: the end month, from the month after the business month.
namespace assetdesk {

class TFormInputYCRQ : public vcl::TForm {
public:
    explicit TFormInputYCRQ(vcl::TComponent* owner);

    vcl::TLabel* Label1 = nullptr;
    vcl::TSpinEdit* SpinEdityear = nullptr;
    vcl::TLabel* Label2 = nullptr;
    vcl::TSpinEdit* SpinEditMonth = nullptr;
    vcl::TLabel* Label3 = nullptr;
    vcl::TBitBtn* BitBtn1 = nullptr;
    vcl::TBitBtn* BitBtn2 = nullptr;
    vcl::TBitBtn* BitBtn3 = nullptr;

    std::string StartPeriod;
    std::string EndPeriod;

    void FormShow();
    void BitBtn1Click();

private:
    void YearKeyPress(char& key);
    void MonthKeyPress(char& key);
};

}  // namespace assetdesk
