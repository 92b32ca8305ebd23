#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "acctserver/commandline.h"
#include "acctserver/diagnostics.h"
#include "acctserver/formservermain.h"
#include "acctserver/listenersetup.h"
#include "acctserver/registration.h"
#include "acctserver/serversettings.h"
#include "platform/base/paths.h"
#include "platform/base/strutils.h"
#include "platform/bde/session.h"
#include "platform/multitier/socketserver.h"
#include "platform/multitier/tlscontext.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/uiscript.h"

namespace {

using namespace acctserver;

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

// SIGTERM and SIGINT end the server without asking, the client connections closed
// first; the signal is looked for between events.
void StopOnSignals(vcl::TComponent* owner) {
    std::signal(SIGTERM, RequestStop);
    std::signal(SIGINT, RequestStop);
    auto* timer = new vcl::TTimer(owner);
    timer->SetInterval(200);
    timer->OnTimer = [](vcl::TObject*) {
        if (stopRequested) vcl::Application->Terminate();
    };
}

// Without a window nobody can answer a message or a dialog: each is written out for the
// operator and the server ends with status 1 once the present step is over.
void AnswerNothing(int& status) {
    vcl::Application->MessageResponder = [&status](vcl::TDialogMessage& message) {
        ReportProblem(message.Text);
        status = 1;
        vcl::Application->Terminate();
        return message.Buttons.Contains(vcl::mbCancel) ? vcl::mrCancel : message.DefaultResult;
    };
    vcl::Application->ModalResponder = [&status](vcl::TCustomForm& form) {
        ReportProblem("窗口“" + form.Caption() + "”需要有人操作，但中间层服务程序没有窗口。");
        status = 1;
        vcl::Application->Terminate();
        form.SetModalResult(vcl::mrCancel);
        return true;
    };
}

// A message for the operator: on standard error and in the error file, and in a message box
// when there is a window (without one, the box's responder ends the server).
void ShowProblem(const std::string& text, bool windowed) {
    if (windowed) ReportProblem(text);
    vcl::MessageDlg(text, vcl::mtError, {vcl::mbOK}, 0);
}

}  // namespace

int main(int argc, char** argv) {
    const TServerCommandLine line =
        ParseServerCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!line.Error.empty()) {
        std::cerr << "acctserver: " << line.Error << "\n" << ServerUsage;
        return 2;
    }
    if (line.Help) {
        std::cout << ServerUsage;
        return 0;
    }
    // The module classes are offered to clients by the listener of each run; there is nothing
    // to record beforehand or to remove.
    if (line.Start == ssRegister || line.Start == ssUnregister) return 0;

    bde::TSession::UseDefaultLocalDataFolder();

    vcl::Application->Initialize();
    vcl::Application->SetTitle("Tavo财务中间层服务程序");
    // A script of the operator's steps answers the windows as the operator would.
    const bool scripted = vcl::UiScriptInstalled();
    const bool windowed = !line.NoWindow && (vcl::Application->HasDisplay() || scripted);
    int status = 0;
    if (!windowed) AnswerNothing(status);
    vcl::Application->SetShowMainForm(!line.NoWindow);
    TFormServerMain* form = nullptr;
    vcl::Application->CreateForm(form);
    form->SetEndWithLastConnection(line.Start == ssAutomation);
    if (!windowed && form->NeedsConfiguring()) {
        ReportProblem(MissingSettingsText());
        return 1;
    }

    const std::string storedPort(base::Trim(ReadServerSetting(SettingPort)));
    if (!storedPort.empty() && !ParsePort(storedPort))
        ShowProblem("设置中的端口“" + storedPort + "”不是 1 到 65535 之间的整数" +
                        (windowed ? "；现在使用端口 " + std::to_string(DefaultPort) : "") + "。",
                    windowed);
    const std::string storedAddress(base::Trim(ReadServerSetting(SettingListenAddress)));
    if (!storedAddress.empty() && !IsListenAddress(storedAddress))
        ShowProblem("设置中的监听地址“" + storedAddress + "”不是数字形式的 IPv4 地址" +
                        (windowed ? std::string("；现在使用 ") + DefaultListenAddress : "") + "。",
                    windowed);
    if (status != 0) return status;

    PrepareHeapForManyConnections();
    multitier::TRemoteDataModuleRegistry registry;
    RegisterServerModules(registry);
    multitier::TSocketServer listener(registry);
    listener.OnConnectionCountChanged = [form](int count) { form->SetConnectionCount(count); };
    // The connections end while the window still exists to be told.
    form->OnClose = [&listener](vcl::TObject*, vcl::TCloseAction&) { listener.Close(); };
    const std::string address = ConfiguredListenAddress();
    const std::uint16_t port = ConfiguredPort();
    try {
        ConfigureListener(listener);
        listener.Open();
    } catch (const std::exception& e) {
        ShowProblem(ListenFailure(address, port, e.what()), windowed);
        return 1;
    }
    form->SetListenPlace(address, listener.Port());
    std::string fixedKey;
    const TLinkSecurity security = ConfiguredLinkSecurity(fixedKey);
    if (security == lsSessionKeys || security == lsServerKey)
        form->SetCertificateFingerprint(
            multitier::CertificateFileFingerprint(ServerCertificateFile()));

    if (!form->NeedsConfiguring()) {
        const std::string failure = form->CheckDatabase();
        if (!failure.empty()) {
            ShowProblem(failure, windowed);
            if (status != 0) return status;
        }
    }
    if (!windowed || scripted)
        std::cerr << "acctserver: listening on " << address << ":" << listener.Port() << std::endl;
    StopOnSignals(form);
    vcl::Application->Run();
    listener.Close();
    return status;
}
