#pragma once

#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

class TMainForm;

// "关于Tavo工资管理系统": the main window's caption, the version and the program file's
// date, the physical memory and the product name. A click on the picture rolls the product's
// lines in place of its panel until they are clicked. Ctrl held on the picture by the
// operator of ID 1 shows or hides the main window's 反结账(&U). Modal; "确定" closes it.
class TAboutBox : public vcl::TForm {
public:
    explicit TAboutBox(TMainForm* mainForm);

    vcl::TPanel* Panel1;
    vcl::TImage* Image1;
    vcl::TLabel* RxLabel1;
    vcl::TLabel* RxLabelVersion;
    vcl::TLabel* LabelMemory;
    vcl::TLabel* LabelProduct;
    vcl::TPanel* SecretPanel1;
    vcl::TLabel* SecretText;
    vcl::TTimer* SecretTimer;
    vcl::TButton* OKButton;

    void StartSecret();
    void StopSecret();
    void Image1MouseDown(vcl::TShiftState shift);

private:
    vcl::TLabel* NewLabel(vcl::TWinControl* parent, const char* name, int top,
                          const std::string& caption);

    TMainForm* mainForm_;
};

}  // namespace paydesk
