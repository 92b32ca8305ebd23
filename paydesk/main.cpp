#include "paydesk/shell/paydeskapp.h"
#include "platform/vcl/forms.h"

int main(int argc, char** argv) {
    vcl::Application->Initialize();
    paydesk::TPayDeskApp app;
    if (!app.Start(std::vector<std::string>(argv + 1, argv + argc))) return 1;
    vcl::Application->Run();
    return 0;
}
