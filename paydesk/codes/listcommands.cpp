/*
 * Switches the controls of a list window's command together by looking them up by name, and makes
 * the window's centred title.
 */
#include "paydesk/codes/listcommands.h"

#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

void EnableListCommand(const vcl::TForm& form, const TListCommand& command, bool on) {
    vcl::RequireTyped<vcl::TSpeedItem>(form, command.Button).SetEnabled(on);
    vcl::RequireTyped<vcl::TMenuItem>(form, command.Menu).SetEnabled(on);
    if (command.Popup) vcl::RequireTyped<vcl::TMenuItem>(form, command.Popup).SetEnabled(on);
}

vcl::TLabel* NewListTitle(vcl::TForm* form, const char* caption) {
    auto* title = new vcl::TLabel(form);
    title->SetName("LabelTitle");
    title->SetParent(form);
    title->Font().SetHeight(-18);
    title->SetCaption(caption);
    title->SetTop(52);
    // Runs on resizing only, so the caller places the title the first time; it also takes over the
    // form's OnResize handler.
    form->OnResize = [form, title](vcl::TObject*) {
        title->SetLeft((form->ClientWidth() - title->Width()) / 2);
    };
    return title;
}

}  // namespace paydesk
