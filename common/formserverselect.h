#pragma once

#include <functional>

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
    // iniFile: the client's options file; localWord: whether "local" names this machine;
    // configureLink sets a closed connection's link up as the client's settings choose (and
    // raises base::EDatabaseError with the user's message when it cannot), so that [连接]
    // tries the link the login will use.
    TFormServerSelect(vcl::TComponent* owner, multitier::TSocketConnection& connection,
                      std::string iniFile, bool localWord,
                      std::function<void(multitier::TSocketConnection&)> configureLink = {});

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
    std::function<void(multitier::TSocketConnection&)> configureLink_;
};

}  // namespace common
