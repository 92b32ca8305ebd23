#include "assetdesk/shell/assetdeskapp.h"
#include "platform/vcl/forms.h"

int main() {
    vcl::Application->Initialize();
    assetdesk::TAssetDeskApp app;
    if (!app.Start()) return 1;
    vcl::Application->Run();
    return 0;
}
