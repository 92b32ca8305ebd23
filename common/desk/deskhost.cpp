/*
 * Holds the process's one host record, and finds an open child window or picks the owner for a new
 * one. The overloads without a host argument do not read DeskHost(): they build a temporary host
 * from the application's main form on each call.
 */
#include "common/desk/deskhost.h"

#include "platform/vcl/forms.h"

namespace common {

TDeskHost& DeskHost() {
    static TDeskHost host;
    return host;
}

bool BringChildForward(const TDeskHost& host, const std::string& caption) {
    if (!host.MainForm) return false;
    for (int i = 0; i < host.MainForm->MDIChildCount(); ++i) {
        vcl::TCustomForm* child = host.MainForm->MDIChildren(i);
        if (child->Caption() != caption) continue;
        if (child->WindowState() == vcl::wsMinimized) child->SetWindowState(vcl::wsNormal);
        child->Show();
        return true;
    }
    return false;
}

vcl::TComponent* ChildOwner(const TDeskHost& host) {
    if (host.MainForm) return host.MainForm;
    return vcl::Application;
}

namespace {

TDeskHost MainWindowHost() {
    TDeskHost host;
    // Null when there is no main form or it is no TForm; the search then answers false and the
    // owner becomes the application.
    host.MainForm = dynamic_cast<vcl::TForm*>(vcl::Application->MainForm());
    return host;
}

}  // namespace

bool BringChildForward(const std::string& caption) {
    return BringChildForward(MainWindowHost(), caption);
}

vcl::TComponent* ChildOwner() {
    return ChildOwner(MainWindowHost());
}

}  // namespace common
