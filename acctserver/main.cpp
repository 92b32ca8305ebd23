#include <exception>
#include <string>
#include <vector>

#include "acctserver/commandline.h"
#include "acctserver/formservermain.h"
#include "acctserver/registration.h"
#include "acctserver/serversettings.h"
#include "platform/base/paths.h"
#include "platform/bde/session.h"
#include "platform/multitier/socketserver.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"

int main(int argc, char** argv) {
    using namespace acctserver;
    const TServerStart start = ParseServerStart(std::vector<std::string>(argv + 1, argv + argc));
    // The module classes are offered to clients by the listener of each run; there is nothing
    // to record beforehand or to remove.
    if (start == ssRegister || start == ssUnregister) return 0;

    if (bde::TSession::LocalDataFolder().empty())
        bde::TSession::SetLocalDataFolder(base::paths::DataFolder() + "sqlserver");

    vcl::Application->Initialize();
    vcl::Application->SetTitle("Tavo财务中间层服务程序");
    TFormServerMain* form = nullptr;
    vcl::Application->CreateForm(form);
    form->SetEndWithLastConnection(start == ssAutomation);

    multitier::TRemoteDataModuleRegistry registry;
    RegisterServerModules(registry);
    multitier::TSocketServer listener(registry);
    listener.OnConnectionCountChanged = [form](int count) { form->SetConnectionCount(count); };
    // The connections end while the window still exists to be told.
    form->OnClose = [&listener](vcl::TObject*, vcl::TCloseAction&) { listener.Close(); };
    try {
        listener.SetAddress(ConfiguredListenAddress());
        listener.SetPort(ConfiguredPort());
        listener.Open();
    } catch (const std::exception& e) {
        vcl::MessageDlg(e.what(), vcl::mtError, {vcl::mbOK}, 0);
        return 1;
    }
    vcl::Application->Run();
    listener.Close();
    return 0;
}
