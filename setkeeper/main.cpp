#include <filesystem>

#include "platform/bde/session.h"
#include "platform/vcl/forms.h"
#include "setkeeper/formlogin.h"
#include "setkeeper/formmain.h"
#include "setkeeper/loginvalues.h"

int main(int, char**) {
    bde::TSession::UseDefaultLocalDataFolder();
    vcl::Application->Initialize();
    // The preset files and update scripts stand beside the program, wherever it was started from.
    const std::string folder =
        std::filesystem::path(vcl::Application->ExeName()).parent_path().string() + "/";
    {
        std::unique_ptr<setkeeper::TFormLogin, vcl::FreeDeleter> login(
            new setkeeper::TFormLogin(nullptr));
        login->ShowModal();
    }
    if (!setkeeper::LoginValues().succeeded) return 0;
    setkeeper::TFormMain* main = nullptr;
    vcl::Application->CreateForm(main);
    main->ProgramFolder = folder;
    vcl::Application->Run();
    return 0;
}
