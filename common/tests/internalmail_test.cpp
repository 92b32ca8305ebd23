/*
 * Follows internal mails between two operators, each on a separate connection to server modules in
 * this process: composing, storing in GL_Mails, the notice, reading, replying and deleting. The
 * windows are driven through their own buttons, and the stored rows are then read with Scalar(),
 * so the tests check both the display and the state kept in MessSentType. Notices arrive by
 * polling, so a test must wait for one before it looks at the receiver's inbox.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/session/servermethod.h"
#include "common/mail/formnew.h"
#include "common/mail/formquick.h"
#include "common/mail/mailsend.h"
#include "common/mail/mailstore.h"
#include "deskfixture.h"
#include "platform/base/gbk.h"
#include "testsupport/vcl/press.h"
#include "testsupport/waitfor.h"

namespace common {
namespace {

TEST(MailTexts, TheBodyIsCutWholeAndKeptAsTyped) {
    const std::string quotes = "a'b=c\r\n'='";
    EXPECT_EQ(MailBodyToStore(quotes), quotes);
    const std::string full(254, 'x');
    EXPECT_EQ(MailBodyToStore(full), full);
    // A double-byte character that would reach byte 255 is left out whole.
    const std::string split = std::string(253, 'x') + "中文";
    EXPECT_EQ(MailBodyToStore(split), std::string(253, 'x'));
    // The text is 120 + 60 single bytes and 40 double-byte characters, 260 bytes in all. The 74
    // bytes left after the first 180 hold exactly 37 characters, so the cut falls on 254 without
    // losing a byte.
    EXPECT_EQ(
        base::GbkLength(MailBodyToStore(
            std::string(120, 'y') + std::string(60, 'z') +
            "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十")),
        254u);
}

TEST(MailTexts, TheSlotPathNamesTheStation) {
    TMailSend send(nullptr);
    send.SetmsgTo("PC-B");
    EXPECT_EQ(send.SlotPath(), "\\\\PC-B\\mailslot\\www");
}

class InternalMail : public DeskTest {
protected:
    // The clerk can log in here because the base constructor, which runs before this member is
    // built, has already inserted the operator's row.
    InternalMail() : clerk_(ClerkName, ClerkPassword) {}

    // Ticks the receiver until a notice has listed the inbox again.
    bool WaitForNotice(TFormQuick& box, int mails) {
        // The receiver does not poll by itself in these tests, so each attempt ticks it once. The
        // count must match exactly, and the wait gives false if it never does.
        return testsupport::WaitFor([&] {
            box.MailRec1->Tick();
            return box.ListView1->Items().Count() == mails;
        });
    }

    InProcessClient clerk_;
};

TEST_F(InternalMail, AMailComposedByOneOperatorIsReadByAnotherWithItsNotice) {
    ASSERT_TRUE(clerk_.LoggedIn());
    auto inbox = std::make_unique<TFormQuick>(nullptr, HostFor(clerk_, 2, ClerkName, "STATION-B"));
    ASSERT_TRUE(inbox->Started());
    EXPECT_FALSE(inbox->MailRec1->Polling());
    inbox->Show();
    EXPECT_EQ(inbox->Folder(), TFormQuick::fdInbox);
    EXPECT_EQ(inbox->StatusBar1->SimpleText(), "收件箱: 共有0封信,0封信未读");
    EXPECT_EQ(Scalar("select rtrim(Name) + '|' + rtrim(Station) from GL_MailUsers where ID = 2"),
              "张三|STATION-B");

    // A second mail box at the same station does not open.
    InProcessClient other(ClerkName, ClerkPassword);
    // The station differs from the first only in case, so the refusal shows that station names are
    // compared without regard to it.
    auto second = std::make_unique<TFormQuick>(nullptr, HostFor(other, 2, ClerkName, "station-b"));
    EXPECT_FALSE(second->Started());

    auto sender = std::make_unique<TFormQuick>(nullptr, host_);
    ASSERT_TRUE(sender->Started());
    sender->Show();
    testsupport::Press(sender->ToolButtonNew);
    TFormNew* compose = sender->Compose();
    ASSERT_NE(compose, nullptr);
    compose->EditRec->SetFocus();
    EXPECT_TRUE(compose->ListBoxRec->Visible());
    EXPECT_GE(compose->ListBoxRec->Items().IndexOf("张三"), 0);
    compose->EditRec->SetText("张三");
    compose->EditTitle->SetText("月报");
    // Quotes, an equals sign and a line break are characters that storing could damage; the same
    // text is expected again when the mail is opened and in the reply.
    const std::string body = "本月'报表'=已完成\r\n第二行";
    compose->RichEditNew->SetText(body);
    testsupport::Press(compose->ToolButtonSend);
    EXPECT_TRUE(dialogs_.Messages().empty());
    // Only the name was typed, so RecID 2 shows that it was resolved to the clerk's ID.
    // MessSentType is 1 for a mail sent and not yet read.
    EXPECT_EQ(
        Scalar(
            "select convert(varchar, RecID) + '|' + convert(varchar, SenderID) + '|' + "
            "rtrim(Sender) + '|' + convert(varchar, MessSentType) + '|' + Station from GL_Mails"),
        "2|1|系统管理员|1|STATION-A");
    EXPECT_EQ(Scalar("select MailNum from GL_MailUsers where ID = 2"), "1");

    ASSERT_TRUE(WaitForNotice(*inbox, 1));
    EXPECT_EQ(inbox->StatusBar1->SimpleText(), "收件箱: 共有1封信,1封信未读");
    // The server writes every notice, and only of a mail its caller sent: the clerk can make
    // none of another operator's mail, nor send bytes of his own to a station.
    const int mail = std::stoi(Scalar("select xh from GL_Mails"));
    EXPECT_FALSE(
        CallServerMethod(&clerk_, "SendMailNotice", {data::Variant(mail)}).AsBoolean());
    EXPECT_FALSE(CallServerMethod(&clerk_, "SendMailNotice",
                                  {data::Variant("STATION-B"),
                                   data::Variant::FromBlob(std::string(351, 'x'))})
                     .AsBoolean());
    vcl::TListItem* item = inbox->ListView1->Items().Item(0);
    EXPECT_EQ(item->Caption(), "系统管理员");
    EXPECT_EQ(item->SubItems().Strings(0), "月报");
    inbox->SelectMail(item);
    EXPECT_EQ(inbox->RichEditView->Text(), body);
    EXPECT_TRUE(inbox->ToolButtonReply->Enabled());
    EXPECT_TRUE(inbox->TimerRead->Enabled());
    EXPECT_EQ(inbox->TimerRead->Interval(), 3000u);
    // Reading counts only after the mail has been open for three seconds; the timer is fired by
    // hand to spare the wait. This turns MessSentType from 1 into 11 and the icon to index 1.
    inbox->ReadTimerFired();
    EXPECT_EQ(Scalar("select MessSentType from GL_Mails"), "11");
    EXPECT_EQ(item->ImageIndex(), 1);

    // The sender sees it read in his sent folder.
    sender->SelectFolder(TFormQuick::fdSent);
    ASSERT_EQ(sender->ListView1->Items().Count(), 1);
    EXPECT_EQ(sender->ListView1->Items().Item(0)->ImageIndex(), 1);
    EXPECT_EQ(sender->StatusBar1->SimpleText(), "已发送邮件: 共有1封信,0封信未读");
    // Nothing is deleted from the sent folder, by the command or the Delete key.
    sender->SelectMail(sender->ListView1->Items().Item(0));
    EXPECT_FALSE(sender->ToolButtonDelete->Enabled());
    EXPECT_FALSE(sender->NDelete->Enabled());
    EXPECT_TRUE(sender->NNew->Enabled());
    sender->ListView1->SimulateKeyDown(vcl::VK_DELETE);
    EXPECT_EQ(Scalar("select MessSentType from GL_Mails"), "11");

    // A reply carries the body; a forward has no receiver.
    testsupport::Press(inbox->ToolButtonForward);
    ASSERT_NE(inbox->Compose(), nullptr);
    EXPECT_EQ(inbox->Compose()->EditRec->Text(), "");
    EXPECT_EQ(inbox->Compose()->EditTitle->Text(), "转发: 月报");
    // The reply is started while the forward is still there, so Compose() is asked again instead
    // of keeping an earlier pointer.
    testsupport::Press(inbox->ToolButtonReply);
    EXPECT_EQ(inbox->Compose()->EditRec->Text(), "系统管理员");
    EXPECT_EQ(inbox->Compose()->EditTitle->Text(), "回复: 月报");
    EXPECT_EQ(inbox->Compose()->RichEditNew->Text(), body);

    // Deleted by the receiver: gone from the sent folder, in both deleted folders.
    inbox->SelectMail(item);
    testsupport::Press(inbox->ToolButtonDelete);
    EXPECT_EQ(inbox->ListView1->Items().Count(), 0);
    sender->SelectFolder(TFormQuick::fdSent);
    EXPECT_EQ(sender->ListView1->Items().Count(), 0);
    sender->SelectFolder(TFormQuick::fdDeleted);
    EXPECT_EQ(sender->ListView1->Items().Count(), 1);
    // Deleting keeps the row and only moves its state from 11 to 12, which is what both deleted
    // folders go by.
    EXPECT_EQ(Scalar("select MessSentType from GL_Mails"), "12");
}

TEST_F(InternalMail, ALongBodyAsksAndAWaitingMailIsSentLater) {
    auto box = std::make_unique<TFormQuick>(nullptr, host_);
    ASSERT_TRUE(box->Started());
    box->Show();
    testsupport::Press(box->ToolButtonNew);
    TFormNew* compose = box->Compose();
    compose->EditRec->SetText("李四");
    compose->RichEditNew->SetText(std::string(255, 'x'));
    // The answer must be queued before the press, because the question comes up while the button
    // is handled. No leaves GL_Mails empty.
    dialogs_.Answer(vcl::mrNo);
    testsupport::Press(compose->ToolButtonLate);
    EXPECT_EQ(dialogs_.Messages().back().Text,
              "消息内容超过254字节，系统将自动截断后发送，确定继续吗？");
    EXPECT_EQ(Scalar("select count(*) from GL_Mails"), "0");
    // 254 bytes is exactly the limit, so no question is asked; the messages are cleared first so
    // that the check covers this press alone.
    compose->RichEditNew->SetText(std::string(254, 'x'));
    dialogs_.ClearMessages();
    testsupport::Press(compose->ToolButtonLate);
    EXPECT_TRUE(dialogs_.Messages().empty());
    EXPECT_EQ(box->StatusBar1->SimpleText(), "邮件已被转移到待发邮件箱");
    // A waiting mail is kept with # before the receiver, state 0 and RecID 0. Sending it below
    // removes the mark and sets state 1.
    EXPECT_EQ(Scalar("select rtrim(Receiver) + '|' + convert(varchar, MessSentType) + '|' + "
                     "convert(varchar, RecID) from GL_Mails"),
              "#李四|0|0");

    box->SelectFolder(TFormQuick::fdWaiting);
    ASSERT_EQ(box->ListView1->Items().Count(), 1);
    box->SelectMail(box->ListView1->Items().Item(0));
    EXPECT_TRUE(box->ToolButtonSend->Enabled());
    testsupport::Press(box->ToolButtonSend);
    EXPECT_EQ(Scalar("select rtrim(Receiver) + '|' + convert(varchar, MessSentType) from GL_Mails"),
              "李四|1");
    EXPECT_EQ(box->ListView1->Items().Count(), 0);
    // Still one row: sending a waiting mail must not leave a second copy behind.
    EXPECT_EQ(Scalar("select count(*) from GL_Mails"), "1");
}

}  // namespace
}  // namespace common
