/*
 * Turns a receiver, subject and body typed by the user into a stored mail, sent at once or kept
 * waiting. Both commands refuse an empty receiver, check the body's length, look the receiver up
 * by name, write to the mail store, set sent_ and close; an exception on the way leaves the window
 * open with its text. Showing the window clears its fields, so a caller that wants them filled
 * does so after Show. Closing frees the window.
 */
#include "common/mail/formnew.h"

#include "common/mail/mailstore.h"
#include "common/messagebox.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

constexpr const char* IllegalText = "对不起，您所传送的信息中可能含有非法字符，不能传送。";

}  // namespace

TFormNew::TFormNew(vcl::TComponent* owner, const TDeskHost& host) : vcl::TForm(owner), host_(host) {
    SetName("FormNew");
    if (host_.MainForm) SetFormStyle(vcl::fsMDIChild);
    SetCaption("新邮件");
    SetBounds(40, 40, 520, 380);
    auto tool = [this](const char* name, const char* caption, int left) {
        return vcl::Place<vcl::TButton>(this, this, name, left, 4, 72, 28, caption);
    };
    ToolButtonSend = tool("ToolButtonSend", "发送", 4);
    ToolButtonSend->OnClick = [this](vcl::TObject*) { SendClick(); };
    ToolButtonLate = tool("ToolButtonLate", "以后发送", 80);
    ToolButtonLate->OnClick = [this](vcl::TObject*) { LateClick(); };
    ToolButtonExit = tool("ToolButtonExit", "退出", 156);
    ToolButtonExit->OnClick = [this](vcl::TObject*) { Close(); };

    vcl::Place<vcl::TLabel>(this, this, "LabelRec", 8, 43, 56, 18, "收件人");
    EditRec = vcl::Place<vcl::TEdit>(this, this, "EditRec", 68, 40, 436, 22);
    EditRec->SetMaxLength(20);
    vcl::Place<vcl::TLabel>(this, this, "LabelTitle", 8, 71, 56, 18, "主题");
    EditTitle = vcl::Place<vcl::TEdit>(this, this, "EditTitle", 68, 68, 436, 22);
    EditTitle->SetMaxLength(50);
    RichEditNew = vcl::Place<vcl::TRichEdit>(this, this, "RichEditNew", 8, 98, 496, 230);
    StatusBar1 = vcl::Place<vcl::TStatusBar>(this, this, "StatusBar1", 0, 334, 520, 22);
    StatusBar1->SetSimplePanel(true);
    // The list starts at the lower edge of the receiver field (40 + 22 = 62) and lies over the
    // subject and part of the body, so the handlers hide it once the user types, picks a name or
    // moves on.
    ListBoxRec = vcl::Place<vcl::TListBox>(this, this, "ListBoxRec", 68, 62, 200, 120);
    ListBoxRec->SetVisible(false);
    ListBoxRec->OnClick = [this](vcl::TObject*) {
        if (ListBoxRec->ItemIndex() >= 0)
            EditRec->SetText(ListBoxRec->Items().Strings(ListBoxRec->ItemIndex()));
        ListBoxRec->SetVisible(false);
    };
    ListBoxRec->OnExit = [this](vcl::TObject*) { ListBoxRec->SetVisible(false); };
    MailSend1 = new TMailSend(this);
    MailSend1->SetName("MailSend1");
    MailSend1->SetConnection(host_.Connection);

    EditRec->OnEnter = [this](vcl::TObject*) {
        StatusBar1->SetSimpleText("输入收件人的姓名或计算机名");
        ShowUsers();
    };
    EditRec->OnKeyDown = [this](vcl::TObject*, vcl::WORD&, vcl::TShiftState) {
        ListBoxRec->SetVisible(false);
    };
    EditTitle->OnEnter = [this](vcl::TObject*) {
        ListBoxRec->SetVisible(false);
        StatusBar1->SetSimpleText("输入主题,可省略");
    };
    RichEditNew->OnEnter = [this](vcl::TObject*) {
        ListBoxRec->SetVisible(false);
        StatusBar1->SetSimpleText("输入正文");
    };
    OnShow = [this](vcl::TObject*) { Clear(); };
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caFree; };
}

// Resets sent_ with the fields, so Sent() speaks only of the mail written since the window was
// last shown.
void TFormNew::Clear() {
    EditRec->SetText("");
    EditTitle->SetText("");
    RichEditNew->SetText("");
    StatusBar1->SetSimpleText("");
    sent_ = false;
}

void TFormNew::ShowUsers() {
    ListBoxRec->Items().Clear();
    try {
        for (const std::string& name : TMailStore(host_.Connection).UserNames())
            ListBoxRec->Items().Add(name);
    } catch (const std::exception&) {
        // The receiver can still be typed by hand, so a failed lookup of the names shows no
        // message.
        return;
    }
    ListBoxRec->SetVisible(true);
    ListBoxRec->BringToFront();
}

// Measures GBK bytes, not characters: a Chinese character takes two, so 127 of them already make
// the 254 bytes named in the question. Nothing is cut here; the result only says whether to go on.
bool TFormNew::BodyFits() {
    if (base::GbkLength(RichEditNew->Text()) <= MailBodyLimit) return true;
    return SysMessageBox("消息内容超过254字节，系统将自动截断后发送，确定继续吗？",
                         vcl::mtConfirmation, SysButtons({smYes, smNo})) == vcl::mrYes;
}

void TFormNew::SendClick() {
    const std::string receiver = EditRec->Text();
    if (receiver.empty() || !BodyFits()) return;
    StatusBar1->SetSimpleText("正在发送邮件,请稍等");
    const TMailStore store(host_.Connection);
    try {
        TMailStore::TMail mail;
        const std::vector<TMailUser> users = store.UsersNamed(receiver);
        // Only a name that matches exactly one user gives the mail an ID and a station to notify.
        // With no match or several, the mail goes under the typed name alone, without a count or a
        // notice.
        if (users.size() == 1) {
            mail.RecID = users[0].ID;
            mail.SenderID = host_.OperatorID;
            MailSend1->SetmsgTo(users[0].Station);
            MailSend1->SetmsgTitle(EditTitle->Text());
            MailSend1->SetmsgText("");
            store.CountMail(receiver, 1);
        }
        if (Resend) {
            store.SendWaiting(host_.OperatorName, receiver);
        } else {
            mail.Station = host_.Station;
            mail.Receiver = receiver;
            // 1 lists the mail in the receiver's inbox and the sender's sent folder; TFormQuick
            // adds 10 once it is read.
            mail.SentType = 1;
            mail.Topic = EditTitle->Text();
            mail.Body = MailBodyToStore(RichEditNew->Text());
            mail.Sender = host_.OperatorName;
            store.Insert(mail);
        }
        // The receiver's mail box is told once the mail is there to be listed; a receiver
        // whose mail box is not open gets the mail all the same.
        if (users.size() == 1 && MailSend1->OpenSlot())
            MailSend1->SendNotice(store.LatestMail(host_.OperatorName, receiver));
    } catch (const std::exception&) {
        SysMessageBox(IllegalText, vcl::mtWarning, SysButtons({smOK}));
        return;
    }
    sent_ = true;
    Close();
}

void TFormNew::LateClick() {
    const std::string receiver = EditRec->Text();
    if (receiver.empty() || !BodyFits()) return;
    const TMailStore store(host_.Connection);
    try {
        TMailStore::TMail mail;
        const std::vector<TMailUser> users = store.UsersNamed(receiver);
        mail.RecID = users.empty() ? 0 : users[0].ID;
        store.CountMail(receiver, 1);
        mail.Station = host_.Station;
        // The receiver "abc" is stored as "#abc", and TFormQuick takes the mark off before
        // sending. It is SentType 0 with the sender's name that lists the mail in the waiting
        // folder.
        mail.Receiver = "#" + receiver;
        mail.SentType = 0;
        mail.SenderID = host_.OperatorID;
        mail.Topic = EditTitle->Text();
        mail.Body = MailBodyToStore(RichEditNew->Text());
        mail.Sender = host_.OperatorName;
        store.Insert(mail);
    } catch (const std::exception&) {
        SysMessageBox(IllegalText, vcl::mtWarning, SysButtons({smOK}));
        return;
    }
    sent_ = true;
    Close();
    if (OnStatus) OnStatus("邮件已被转移到待发邮件箱");
}

}  // namespace common
