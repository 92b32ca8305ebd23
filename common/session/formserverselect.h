#pragma once

#include <string>

#include "platform/multitier/socketconnection.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace common {

class TBrowseForShellFolder;

// "中间层地址设置": where the application server runs. The test button connects the client's
// connection to the typed location; OK writes the location into the client's options file
// (section OPTIONS, LogicalServerName and LogicalServerSetup) and closes; Cancel and Escape
// close writing nothing.
class TFormServerSelect : public vcl::TForm {
public:
    // iniFile: the client's options file; localWord: whether "local" names this machine.
    TFormServerSelect(vcl::TComponent* owner, multitier::TSocketConnection& connection,
                      std::string iniFile, bool localWord);

    vcl::TGroupBox* GroupBoxAddress;
    vcl::TLabel* LabelExplain;
    vcl::TEdit* EditAddress;
    vcl::TSpeedButton* SpeedButtonBrowse;
    vcl::TButton* ButtonConnect;
    vcl::TButton* ButtonOK;
    vcl::TButton* ButtonCancel;
    TBrowseForShellFolder* BrowseForShellFolder;

    void ButtonConnectClick();
    void ButtonOKClick();

private:
    multitier::TSocketConnection& connection_;
    std::string iniFile_;
    bool localWord_;
};

}  // namespace common
