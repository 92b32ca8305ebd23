#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/desk/deskhost.h"
#include "common/mail/formoption.h"
#include "common/mail/mailrec.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/listview.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/richedit.h"
#include "platform/vcl/statusbar.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/treeview.h"

namespace common {

class TFormNew;

inline constexpr const char* MailBoxCaption = "快速邮件__VUZARODI Tavo通讯";
inline constexpr int MailBoxRight = 86;

// The operator's mail box: the folders 收件箱, 待发邮件箱, 已发送邮件 and 已删除邮件 of
// GL_Mails, the mails of the folder chosen, the body of the mail selected; reply, forward,
// send a waiting mail, delete; a notice from the station's slot lists the inbox again.
class TFormQuick : public vcl::TForm {
public:
    enum TFolder { fdRoot = -1, fdInbox, fdWaiting, fdSent, fdDeleted };

    TFormQuick(vcl::TComponent* owner, const TDeskHost& host);
    ~TFormQuick() override;

    vcl::TTreeView* TreeView1 = nullptr;
    vcl::TListView* ListView1 = nullptr;
    vcl::TRichEdit* RichEditView = nullptr;
    vcl::TStatusBar* StatusBar1 = nullptr;
    vcl::TButton* ToolButtonNew = nullptr;
    vcl::TButton* ToolButtonReply = nullptr;
    vcl::TButton* ToolButtonForward = nullptr;
    vcl::TButton* ToolButtonSend = nullptr;
    vcl::TButton* ToolButtonDelete = nullptr;
    vcl::TButton* ToolButtonExit = nullptr;
    vcl::TMainMenu* MainMenu1 = nullptr;
    vcl::TMenuItem* NNew = nullptr;
    vcl::TMenuItem* NReply = nullptr;
    vcl::TMenuItem* NForward = nullptr;
    vcl::TMenuItem* NSend = nullptr;
    vcl::TMenuItem* NDelete = nullptr;
    vcl::TTimer* TimerRead = nullptr;
    TMailRec* MailRec1 = nullptr;
    TFormOption* FormOption = nullptr;

    // False when the mail box closed itself while being created (no mail user row could be
    // read, or another mail box listens at this station).
    bool Started() const { return started_; }
    TFolder Folder() const { return folder_; }
    TFormNew* Compose() const { return compose_; }

    // Clicks a folder of the tree and lists it.
    void SelectFolder(TFolder folder);
    // Clicks a mail of the list (selects it alone).
    void SelectMail(vcl::TListItem* item);
    void ReadTimerFired();
    void NewClick();
    void ReplyClick();
    void ForwardClick();
    void SendClick();
    void DeleteClick();
    void PrintClick();
    void MailArrived(const std::string& text);

    // The mail row of a list item.
    struct TMailRow {
        int xh = 0;
        int SentType = 0;
        std::string Sender, Receiver, Topic, SendDate, SendTime, Body;
    };
    const TMailRow* RowOf(const vcl::TListItem* item) const;

private:
    bool Start();
    void ListFolder();
    void BuildMenu();
    void SetCommands(bool enabled);
    TFormNew& ShowCompose();
    void OpenForWriting();
    std::vector<TMailRow> ReadFolder(TFolder folder) const;

    TDeskHost host_;
    TFolder folder_ = fdRoot;
    std::vector<std::unique_ptr<TMailRow>> rows_;
    std::vector<vcl::TTreeNode*> folderNodes_;
    TFormNew* compose_ = nullptr;
    bool started_ = false;
    int lastInboxMail_ = 0;
};

// Shows the open mail box or creates one; refuses an operator without its right.
void OpenMailBox();

}  // namespace common
