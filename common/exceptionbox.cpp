/*
 * Builds the failure box in code and toggles its detail text. The three answer buttons carry modal
 * results, so a click ends the modal display and hands the answer to the caller without a handler.
 * Only the detail button has one, which resizes the box while it stays open.
 */
#include "common/exceptionbox.h"
#include "platform/vcl/place.h"

namespace common {

TFormExceptionMsg::TFormExceptionMsg(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormExceptionMsg");
    SetCaption("异常信息");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(354);
    SetClientHeight(88);

    Panel1 = new vcl::TPanel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetAlign(vcl::alTop);
    Panel1->SetHeight(88);
    Panel1->SetBevelOuter(vcl::bvNone);
    Panel1->SetCaption("");

    LabelExcpMSG = new vcl::TLabel(this);
    LabelExcpMSG->SetName("LabelExcpMSG");
    LabelExcpMSG->SetParent(Panel1);
    LabelExcpMSG->SetLeft(24);
    LabelExcpMSG->SetTop(16);

    // The answer buttons differ only in name, caption, top and result. Tops 6, 33 and 60 with a
    // height of 23 end at 83, inside the panel's 88.
    auto addButton = [this](const char* name, const char* caption, int top,
                            vcl::TModalResult result) {
        auto* button = vcl::NewButton(this, Panel1, name, caption, 206, top, 85, 23);
        button->SetModalResult(result);
        return button;
    };
    ButtonIgnore = addButton("ButtonIgnore", "忽  略 (&I)", 6, vcl::mrIgnore);
    ButtonIgnoreAll = addButton("ButtonIgnoreAll", "全部忽略(&A)", 33, vcl::mrAll);
    ButtonAbort = addButton("ButtonAbort", "中  止 (&C)", 60, vcl::mrAbort);

    ButtonDetail = new vcl::TButton(this);
    ButtonDetail->SetName("ButtonDetail");
    ButtonDetail->SetParent(Panel1);
    ButtonDetail->SetBounds(8, 60, 110, 23);
    ButtonDetail->SetCaption("《- 详细信息(X)");
    ButtonDetail->OnClick = [this](vcl::TObject* sender) { ButtonDetailClick(sender); };

    REdetailMsg = new vcl::TRichEdit(this);
    REdetailMsg->SetName("REdetailMsg");
    REdetailMsg->SetParent(this);
    REdetailMsg->SetAlign(vcl::alClient);
    REdetailMsg->SetColor(vcl::clSilver);
    REdetailMsg->SetReadOnly(true);
    REdetailMsg->SetWordWrap(false);
    REdetailMsg->SetScrollBars(vcl::ssBoth);

    OnShow = [this](vcl::TObject* sender) { FormShow(sender); };
    // Called last, once every control and the OnShow handler are in place.
    DoCreate();
}

void TFormExceptionMsg::FormShow(vcl::TObject*) {
    // Done at each showing, so the detail text starts hidden.
    REdetailMsg->SetVisible(false);
}

void TFormExceptionMsg::ButtonDetailClick(vcl::TObject*) {
    bool show = !REdetailMsg->Visible();
    REdetailMsg->SetVisible(show);
    ButtonDetail->SetCaption(show ? " 详细信息(X)" : " 《- 详细信息(X)");
    // The panel takes the top 88, so a height of 135 leaves 47 for the detail text, which fills
    // the rest. The buttons end at 206 + 85 = 291, within the width of 299.
    SetClientHeight(show ? 135 : 89);
    SetClientWidth(299);
}

}  // namespace common
