#include <filesystem>

#include "platform/vcl/forms.h"
#include "setkeeper/formlogin.h"
#include "setkeeper/formmain.h"

int main(int, char** argv) {
    vcl::Application->Initialize();
    std::string folder = std::filesystem::absolute(argv[0]).parent_path().string() + "/";
    {
        std::unique_ptr<setkeeper::TFormLogin, vcl::FreeDeleter> login(
            new setkeeper::TFormLogin(nullptr));
        login->ShowModal();
    }
    setkeeper::TFormMain* main = nullptr;
    vcl::Application->CreateForm(main);
    main->ProgramFolder = folder;
    vcl::Application->Run();
    return 0;
}
