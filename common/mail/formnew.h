#pragma once

#include <functional>
#include <string>

#include "common/desk/deskhost.h"
#include "common/mail/mailsend.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/richedit.h"
#include "platform/vcl/statusbar.h"
#include "platform/vcl/stdctrls.h"

namespace common {

// The compose window "新邮件": receiver, subject and body; 发送 stores the mail in GL_Mails and
// sends the receiver's station a notice, 以后发送 keeps it waiting for later.
class TFormNew : public vcl::TForm {
public:
    TFormNew(vcl::TComponent* owner, const TDeskHost& host);

    vcl::TEdit* EditRec = nullptr;
    vcl::TEdit* EditTitle = nullptr;
    vcl::TRichEdit* RichEditNew = nullptr;
    vcl::TStatusBar* StatusBar1 = nullptr;
    vcl::TListBox* ListBoxRec = nullptr;
    vcl::TButton* ToolButtonSend = nullptr;
    vcl::TButton* ToolButtonLate = nullptr;
    vcl::TButton* ToolButtonExit = nullptr;
    TMailSend* MailSend1 = nullptr;

    // Opened from the waiting folder: 发送 turns the waiting mails to the receiver into sent.
    bool Resend = false;
    bool Sent() const { return sent_; }
    // Told after a mail was moved to the waiting folder.
    std::function<void(const std::string& status)> OnStatus;

    void SendClick();
    void LateClick();
    // Empties the fields, as showing the window does.
    void Clear();

private:
    bool BodyFits();
    void ShowUsers();

    TDeskHost host_;
    bool sent_ = false;
};

}  // namespace common
