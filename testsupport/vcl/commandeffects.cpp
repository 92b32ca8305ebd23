/*
 * Tells whether a menu item can be reached, and turns the effects of a click into one line of
 * text. SeenOfClick notes the open child windows, puts its own responder in place of the modal
 * one, runs the click and the pending messages, and then reports message boxes, modal forms, new
 * child windows and the named forms, in that order. It closes the windows it reports, so that they
 * do not count for the next click.
 */
#include "testsupport/vcl/commandeffects.h"

#include <set>

#include "platform/vcl/application.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"

namespace testsupport {

// The root `top` itself is not checked; with a null `top` the walk goes on to the outermost
// parent.
bool MenuItemReachable(const vcl::TMenuItem& item, const vcl::TMenuItem* top) {
    for (const vcl::TMenuItem* at = &item; at && at != top; at = at->Parent())
        if (!at->Visible() || !at->Enabled()) return false;
    return true;
}

std::string SeenOfClick(vcl::TCustomForm& main, ScriptedDialogs& dialogs,
                        const std::function<void()>& click,
                        const std::vector<std::string>& alsoClose) {
    // Child windows already open are remembered so that they are neither reported nor closed.
    std::set<vcl::TCustomForm*> before;
    for (int i = 0; i < main.MDIChildCount(); ++i) before.insert(main.MDIChildren(i));
    std::vector<std::string> modal;
    auto scripted = vcl::Application->ModalResponder;
    vcl::Application->ModalResponder = [&modal](vcl::TCustomForm& form) {
        // The name is copied now, since the form may be gone when the text is put together.
        modal.push_back(form.Name());
        return true;
    };
    dialogs.ClearMessages();
    click();
    vcl::Application->ProcessMessages();
    // The former responder returns only after the pending messages have run, so modal forms they
    // open are recorded too.
    vcl::Application->ModalResponder = scripted;
    std::string seen;
    auto add = [&seen](const std::string& part) { seen += (seen.empty() ? "" : " + ") + part; };
    for (const auto& message : dialogs.Messages()) add(message.Text);
    for (const std::string& name : modal) add("对话框 " + name);
    // The new windows are gathered before the first is closed, because closing may change the list
    // that the index runs over.
    std::vector<vcl::TCustomForm*> opened;
    for (int i = 0; i < main.MDIChildCount(); ++i)
        if (!before.count(main.MDIChildren(i))) opened.push_back(main.MDIChildren(i));
    for (vcl::TCustomForm* form : opened) {
        add("窗口 " + form->Caption());
        form->Close();
    }
    for (const std::string& name : alsoClose)
        if (vcl::TCustomForm* form = vcl::Screen->FindForm(name)) {
            add("窗口 " + form->Caption());
            form->Close();
        }
    vcl::Application->ProcessMessages();
    return seen.empty() ? "(无)" : seen;
}

}  // namespace testsupport
