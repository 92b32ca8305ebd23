#include "common/desk/mainwindow.h"

#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/pagecontrol.h"

namespace common {

std::string MenuFunctionName(const std::string& caption) {
    const std::size_t key = caption.find("(&");
    if (key != std::string::npos && caption.find(')', key) == key + 3)
        return caption.substr(0, key) + caption.substr(key + 4);
    return vcl::StripHotkey(caption);
}

void SelectGroupImportPage() {
    vcl::TCustomForm* form = vcl::Screen->FindForm("FormDataInOut");
    if (!form) return;
    if (auto* page = vcl::FindTyped<vcl::TTabSheet>(*form, "TabSheetSJSB"))
        if (page->PageControl()) page->PageControl()->SetActivePage(page);
}

}  // namespace common
