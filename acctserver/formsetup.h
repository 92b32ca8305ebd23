#pragma once

#include <functional>

#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace acctserver {

// The settings dialog of the server: the database server, login and password the modules
// connect with, the address and port the server listens on, and the data-security choice. What it
// writes takes effect at the next start of the server.
class TFormSetup : public vcl::TForm {
public:
    // connectionCount tells how many clients are connected; while there are any, the
    // connection test is refused.
    TFormSetup(vcl::TComponent* owner, std::function<int()> connectionCount);

    vcl::TGroupBox* GroupBoxServer;
    vcl::TLabel* LabelServerName;
    vcl::TLabel* LabelUserName;
    vcl::TLabel* LabelPassword;
    vcl::TEdit* EditServerName;
    vcl::TSpeedButton* SpeedButtonBrowse;
    vcl::TEdit* EditUserName;
    vcl::TEdit* EditPassword;
    vcl::TBitBtn* BitBtnConnect;
    vcl::TGroupBox* GroupBoxListen;
    vcl::TLabel* LabelListenAddress;
    vcl::TEdit* EditListenAddress;
    vcl::TLabel* LabelPort;
    vcl::TEdit* EditPort;
    vcl::TRadioGroup* RadioGroupSafeMode;
    vcl::TLabel* LabelKey;
    vcl::TEdit* EditKey;
    vcl::TBitBtn* BitBtnOk;
    vcl::TBitBtn* BitBtnCancel;

private:
    void FormShow(vcl::TObject* sender);
    void SpeedButtonBrowseClick(vcl::TObject* sender);
    void RadioGroupSafeModeClick(vcl::TObject* sender);
    void BitBtnConnectClick(vcl::TObject* sender);
    void BitBtnOkClick(vcl::TObject* sender);
    // Whether the listen address and port are valid; a bad one is shown and gets the focus.
    bool CheckListenPlace();

    std::function<int()> connectionCount_;
    // The password edit starts empty; the stored password is replaced only by one typed here.
    bool passwordTyped_ = false;
    bool keyTyped_ = false;
};

}  // namespace acctserver
