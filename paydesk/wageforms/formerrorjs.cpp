/*
 * Collects calculation messages in one read-only window that is found again by its name through
 * the screen's forms, so successive calls to ShowCalcError add to the same list.
 */
#include "paydesk/wageforms/formerrorjs.h"

namespace paydesk {

TFormErrorJS::TFormErrorJS(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormErrorJS");
    SetCaption("工资计算错误信息");
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 520, 320);
    Memo1 = new vcl::TMemo(this);
    Memo1->SetName("Memo1");
    Memo1->SetParent(this);
    Memo1->SetAlign(vcl::alClient);
    Memo1->SetReadOnly(true);
    Memo1->SetScrollBars(vcl::ssBoth);
    Memo1->Lines().Clear();
    OnClose = [this](vcl::TObject* sender, vcl::TCloseAction& action) { FormClose(sender, action); };
    DoCreate();
}

// Closing frees the form instead of hiding it, so the next message starts a new, empty list.
void TFormErrorJS::FormClose(vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caFree; }

void ShowCalcError(const std::string& text) {
    auto* form = dynamic_cast<TFormErrorJS*>(vcl::Screen->FindForm("FormErrorJS"));
    if (!form) form = new TFormErrorJS(vcl::Application);
    form->Show();
    form->BringToFront();
    form->Memo1->Lines().Add(text);
}

}  // namespace paydesk
