/*
 * Runs a new find dialog on each call, while the finder itself keeps the settings and recent texts
 * between runs.
 */
#include "common/controls/finder.h"

#include <memory>

#include "common/controls/formfind.h"

namespace common {

TFinder::TFinder(vcl::TComponent* owner) : vcl::TComponent(owner) {}

vcl::TModalResult TFinder::Execute() {
    std::unique_ptr<TFormFind, vcl::FreeDeleter> dialog(new TFormFind(nullptr, *this));
    dialog->GroupBoxCZXX->SetCaption(caption_);
    return dialog->ShowModal();
}

}  // namespace common
