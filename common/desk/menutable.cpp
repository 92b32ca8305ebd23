#include "common/desk/menutable.h"

#include "common/desk/mainwindow.h"
#include "platform/vcl/menus.h"

namespace common {

TMenuTable::TMenuTable(vcl::TComponent* owner, vcl::TMenuItem* root, TRunOpener run)
    : owner_(owner), parents_{root}, run_(std::move(run)) {}

vcl::TMenuItem* TMenuTable::Add(int depth, const char* name, const char* caption,
                                const char* opener, const char* key,
                                const std::function<void(vcl::TMenuItem&)>& dress) {
    auto* item = new vcl::TMenuItem(owner_);
    item->SetName(name);
    item->SetCaption(caption);
    if (dress) dress(*item);
    parents_.resize(static_cast<std::size_t>(depth) + 1);
    parents_.back()->Add(item);
    parents_.push_back(item);
    if (opener) {
        const std::string command = opener;
        const std::string function = MenuFunctionName(caption);
        const std::string argument = key ? key : "";
        item->OnClick = [run = run_, command, function, argument](vcl::TObject*) {
            run(command, function, argument);
        };
    }
    return item;
}

}  // namespace common
