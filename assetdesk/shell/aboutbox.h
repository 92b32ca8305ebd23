#pragma once

#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

class TMainForm;

// The about box of "关于...(&A)": the program's title, version and file date, the product
// name, the supplier's web and mail addresses (opened with the desktop's opener), and the
// physical memory. A click on the picture rolls a product description in place of the main
// panel until it is clicked; a double click on the picture shows or hides the main window's
// "关于...(&A)", and Ctrl held on the second picture shows or hides "反结帐(&E)". Modal;
// "确定" closes it.
class TAboutBox : public vcl::TForm {
public:
    explicit TAboutBox(TMainForm* mainForm);

    vcl::TPanel* PanelMain;
    vcl::TImage* ProgramIcon;
    vcl::TLabel* ProductName;
    vcl::TLabel* Version;
    vcl::TLabel* Copyright;
    vcl::TLabel* LabelWeb;
    vcl::TLabel* LabelMail;
    vcl::TLabel* LabelMemory;
    vcl::TLabel* PhysMem;
    vcl::TLabel* LabelFree;
    vcl::TImage* Image2;
    vcl::TPanel* PanelCredits;
    vcl::TLabel* CreditsText;
    vcl::TTimer* CreditsTimer;
    vcl::TButton* OKButton;

    // The picture's click: the main panel gives way to the rolling description, and back.
    void StartCredits();
    void StopCredits();
    void ToggleMenuItem(const char* name);

    // The supplier's addresses of the two link labels.
    static constexpr const char* WebAddress = "https://www.tavo-vexo.example/";
    static constexpr const char* MailAddress = "mailto:service@tavo-vexo.example";

private:
    vcl::TLabel* NewLabel(vcl::TWinControl* parent, const char* name, int left, int top,
                          const std::string& caption);
    void ScrollCredits();

    TMainForm* mainForm_;
};

}  // namespace assetdesk
