#pragma once

// The box that reports a failure on one item of a long run and lets the operator ignore it,
// ignore all further ones, or stop.

#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace common {

// The caller sets Caption, the message in LabelExcpMSG and adds the detail text as a line of
// REdetailMsg, then shows the box modally: mrIgnore, mrAll (ignore all) or mrAbort, and
// mrCancel when it is closed from its title bar.
class TFormExceptionMsg : public vcl::TForm {
public:
    explicit TFormExceptionMsg(vcl::TComponent* owner);

    vcl::TPanel* Panel1;
    vcl::TLabel* LabelExcpMSG;
    vcl::TButton* ButtonIgnore;
    vcl::TButton* ButtonIgnoreAll;
    vcl::TButton* ButtonAbort;
    // Shows or hides the detail text.
    vcl::TButton* ButtonDetail;
    vcl::TRichEdit* REdetailMsg;

private:
    void FormShow(vcl::TObject* sender);
    void ButtonDetailClick(vcl::TObject* sender);
};

}  // namespace common
