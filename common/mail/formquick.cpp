/*
 * Shows an operator's mails by folder and runs the commands on them. A click in the tree sets
 * folder_ and calls ListFolder, which reads the rows into rows_ and hangs a pointer to each on its
 * list item; the commands reach the mails through these pointers. Folder and read mark both sit in
 * MessSentType, so moving or marking a mail is an update of that number. Writing goes through one
 * shared compose window, and MailRec1 brings up the inbox when a mail arrives.
 */
#include "common/mail/formquick.h"

#include "common/mail/formnew.h"
#include "common/mail/mailstore.h"
#include "common/messagebox.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/strutils.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

// Must keep the order of TFolder's values, since the position here is cast to a TFolder and
// folder_ indexes this array. fdRoot has no name, so ListFolder returns before it gets that far.
constexpr const char* FolderNames[] = {"收件箱", "待发邮件箱", "已发送邮件", "已删除邮件"};
constexpr int UnreadImage = 0;
constexpr int ReadImage = 1;

}  // namespace

TFormQuick::TFormQuick(vcl::TComponent* owner, const TDeskHost& host)
    : vcl::TForm(owner), host_(host) {
    SetName("FormQuick");
    if (host_.MainForm) SetFormStyle(vcl::fsMDIChild);
    SetCaption(MailBoxCaption);
    SetBounds(0, 0, 720, 460);
    auto tool = [this](const char* name, const char* caption, int left,
                       void (TFormQuick::*handler)()) {
        auto* b = vcl::Place<vcl::TButton>(this, this, name, left, 4, 72, 28, caption);
        b->OnClick = [this, handler](vcl::TObject*) { (this->*handler)(); };
        return b;
    };
    ToolButtonNew = tool("ToolButtonNew", "新邮件", 4, &TFormQuick::NewClick);
    ToolButtonReply = tool("ToolButtonReply", "回复作者", 80, &TFormQuick::ReplyClick);
    ToolButtonForward = tool("ToolButtonForward", "转发邮件", 156, &TFormQuick::ForwardClick);
    ToolButtonSend = tool("ToolButtonSend", "发送", 232, &TFormQuick::SendClick);
    ToolButtonDelete = tool("ToolButtonDelete", "删除邮件", 308, &TFormQuick::DeleteClick);
    auto* print = tool("ToolButtonPrint", "打印", 384, &TFormQuick::PrintClick);
    print->SetHint("打印(&P)");
    ToolButtonExit = vcl::Place<vcl::TButton>(this, this, "ToolButtonExit", 460, 4, 72, 28, "退出");
    ToolButtonExit->OnClick = [this](vcl::TObject*) { Close(); };

    TreeView1 = vcl::Place<vcl::TTreeView>(this, this, "TreeView1", 4, 38, 170, 376);
    vcl::TTreeNode* root = TreeView1->Items().Add(nullptr, "快速邮件");
    for (const char* name : FolderNames)
        folderNodes_.push_back(TreeView1->Items().AddChild(root, name));
    TreeView1->OnClick = [this](vcl::TObject*) {
        const vcl::TTreeNode* node = TreeView1->Selected();
        folder_ = fdRoot;
        for (std::size_t i = 0; i < folderNodes_.size(); ++i)
            if (folderNodes_[i] == node) folder_ = static_cast<TFolder>(i);
        ListFolder();
    };

    ListView1 = vcl::Place<vcl::TListView>(this, this, "ListView1", 180, 38, 532, 200);
    ListView1->SetViewStyle(vcl::vsReport);
    ListView1->SetMultiSelect(true);
    ListView1->SetRowSelect(true);
    ListView1->SetReadOnly(true);
    for (auto [caption, width] :
         {std::pair{"发件人", 120}, {"主题", 220}, {"发送日期", 90}, {"发送时间", 80}}) {
        vcl::TListColumn* column = ListView1->Columns().Add();
        column->SetCaption(caption);
        column->SetWidth(width);
    }
    ListView1->OnClick = [this](vcl::TObject*) { SelectMail(ListView1->Selected()); };
    ListView1->OnDblClick = [this](vcl::TObject*) {
        if (folder_ == fdInbox && ListView1->Selected()) ReplyClick();
    };
    ListView1->OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        if (key == vcl::VK_DELETE && ToolButtonDelete->Enabled()) DeleteClick();
    };
    ListView1->OnExit = [this](vcl::TObject*) {
        SetCommands(false);
        TimerRead->SetEnabled(false);
    };

    RichEditView = vcl::Place<vcl::TRichEdit>(this, this, "RichEditView", 180, 242, 532, 172);
    RichEditView->SetReadOnly(true);
    StatusBar1 = vcl::Place<vcl::TStatusBar>(this, this, "StatusBar1", 0, 418, 720, 22);
    StatusBar1->SetSimplePanel(true);

    // The menu and the timer must exist before Start and the first listing: SetCommands writes to
    // the menu items, and ListFolder stops the timer.
    BuildMenu();
    TimerRead = new vcl::TTimer(this);
    TimerRead->SetName("TimerRead");
    TimerRead->SetEnabled(false);
    TimerRead->OnTimer = [this](vcl::TObject*) { ReadTimerFired(); };
    FormOption = new TFormOption(this);
    FormOption->FormStorage1->RestoreFormPlacement();
    MailRec1 = new TMailRec(this);
    MailRec1->SetName("MailRec1");
    MailRec1->SetConnection(host_.Connection);
    MailRec1->onMailReceive = [this](const std::string& text) { MailArrived(text); };
    MailRec1->onPoll = [this] {
        // No notices reach this station: a new mail in the inbox is found by looking.
        const std::vector<TMailRow> inbox = ReadFolder(fdInbox);
        // If 41 is the highest mail listed so far, a row 42 counts as new. MailArrived then lists
        // the inbox, which raises lastInboxMail_ to 42, so the next poll stays quiet.
        int newest = 0;
        for (const TMailRow& row : inbox) newest = std::max(newest, row.xh);
        if (newest > lastInboxMail_) MailArrived({});
    };
    OnShow = [this](vcl::TObject*) { SelectFolder(fdInbox); };
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caFree; };

    TreeView1->FullExpand();
    started_ = Start();
}

TFormQuick::~TFormQuick() {
    // The compose window is created under ChildOwner(host_), so it can still be open now; its
    // OnDestroy would write to compose_ in a form that no longer exists.
    if (compose_) compose_->OnDestroy = nullptr;
}

void TFormQuick::BuildMenu() {
    MainMenu1 = new vcl::TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    auto item = [this](vcl::TMenuItem* parent, const char* caption, const char* shortCut,
                       std::function<void()> action) {
        return vcl::NewMenuItem(this, parent, "", caption, shortCut, std::move(action));
    };
    vcl::TMenuItem* file = item(MainMenu1->Items(), "文件(&F)", nullptr, nullptr);
    item(file, "打印(&P)", "Ctrl+P", [this] { PrintClick(); });
    item(file, "退出(&X)", "Ctrl+X", [this] { Close(); });
    vcl::TMenuItem* edit = item(MainMenu1->Items(), "编辑(&E)", nullptr, nullptr);
    item(edit, "全选(&A)", "Ctrl+A", [this] { RichEditView->SelectAll(); });
    NDelete = item(edit, "删除邮件(&D)", "Ctrl+D", [this] { DeleteClick(); });
    vcl::TMenuItem* write = item(MainMenu1->Items(), "撰写(&W)", nullptr, nullptr);
    NNew = item(write, "新邮件(&N)", "Ctrl+N", [this] { NewClick(); });
    NReply = item(write, "回复作者(&R)", nullptr, [this] { ReplyClick(); });
    NForward = item(write, "转发邮件(&F)", nullptr, [this] { ForwardClick(); });
    vcl::TMenuItem* post = item(MainMenu1->Items(), "收发(&T)", nullptr, nullptr);
    NSend = item(post, "发送(&S)", nullptr, [this] { SendClick(); });
    item(post, "选项(&O)", nullptr, [this] { FormOption->ShowModal(); });
    SetMenu(MainMenu1);
}

// Adds the operator as a mail user if the ID has no record yet, then starts receiving for this
// station. The result lands in started_, and OpenMailBox drops a window that did not start.
bool TFormQuick::Start() {
    const TMailStore store(host_.Connection);
    try {
        TMailUser user;
        if (!store.UserById(host_.OperatorID, user))
            store.AddUser({host_.OperatorID, host_.OperatorName, host_.Station});
    } catch (const std::exception&) {
        SysMessageBox("无法与数据库服务器建立连接，请使用Tavo后台数据管理工具进行自动配置。",
                      vcl::mtError, SysButtons({smOK}));
        return false;
    }
    SetCommands(false);
    return MailRec1->StartReceiving(host_.Station);
}

// The folder decides which commands a chosen mail allows, so folder_ must be set before the call.
// The menu items copy the buttons' state, which keeps the rule in one place.
void TFormQuick::SetCommands(bool enabled) {
    ToolButtonDelete->SetEnabled(enabled && folder_ != fdSent && folder_ != fdRoot);
    ToolButtonReply->SetEnabled(enabled && folder_ == fdInbox);
    ToolButtonForward->SetEnabled(enabled && folder_ == fdInbox);
    ToolButtonSend->SetEnabled(enabled && folder_ == fdWaiting);
    NDelete->SetEnabled(ToolButtonDelete->Enabled());
    NReply->SetEnabled(ToolButtonReply->Enabled());
    NForward->SetEnabled(ToolButtonForward->Enabled());
    NSend->SetEnabled(ToolButtonSend->Enabled());
}

// The last digit of MessSentType is the state (0 waiting, 1 sent, 2 deleted), and 10 added to it
// means read: 1 is a sent mail still unread, 11 the same mail read. One row serves both sides, as
// type 1 appears in the receiver's inbox and in the sender's sent folder.
std::vector<TFormQuick::TMailRow> TFormQuick::ReadFolder(TFolder folder) const {
    const std::string me = base::QuotedStr(host_.OperatorName);
    std::string where;
    switch (folder) {
        case fdInbox:
            where = "Receiver=" + me + " and MessSentType in (1, 11)";
            break;
        case fdWaiting:
            where = "Sender=" + me + " and MessSentType in (0, 10)";
            break;
        case fdSent:
            where = "Sender=" + me + " and MessSentType in (1, 11)";
            break;
        case fdDeleted:
            where = "(Sender=" + me + " or Receiver=" + me + ") and MessSentType in (2, 12)";
            break;
        case fdRoot:
            return {};
    }
    data::TClientDataSet rows;
    BindToProvider(rows, host_.Connection, "ProviderStaticDosk");
    rows.SetData(rows.DataRequest(data::Variant(
        "select xh, Sender, Receiver, MessTopic, SendDate, SendTime, MessSentType, MessMemoSent "
        "from GL_Mails where " +
        where + " order by xh")));
    std::vector<TMailRow> result;
    for (rows.First(); !rows.Eof(); rows.Next())
        result.push_back({rows.FieldByName("xh").AsInteger(),
                          rows.FieldByName("MessSentType").AsInteger(), FieldText(rows, "Sender"),
                          FieldText(rows, "Receiver"), FieldText(rows, "MessTopic"),
                          FieldText(rows, "SendDate"), FieldText(rows, "SendTime"),
                          FieldText(rows, "MessMemoSent")});
    return result;
}

// The pointer holds only until the next ListFolder, which frees the rows; DeleteClick therefore
// works on copies.
const TFormQuick::TMailRow* TFormQuick::RowOf(const vcl::TListItem* item) const {
    return item ? static_cast<const TMailRow*>(item->Data()) : nullptr;
}

// Goes through the tree instead of setting folder_, because the tree's OnClick is where folder_
// changes and the list is read.
void TFormQuick::SelectFolder(TFolder folder) {
    TreeView1->SimulateSelect(folder == fdRoot ? TreeView1->Items().GetFirstNode()
                                               : folderNodes_[folder]);
}

void TFormQuick::ListFolder() {
    RichEditView->SetText("");
    ListView1->Items().Clear();
    rows_.clear();
    SetCommands(false);
    TimerRead->SetEnabled(false);
    ListView1->SetEnabled(folder_ != fdRoot);
    if (folder_ == fdRoot) {
        StatusBar1->SetSimpleText("");
        return;
    }
    std::vector<TMailRow> rows;
    try {
        rows = ReadFolder(folder_);
    } catch (const std::exception&) {
    }
    int unread = 0;
    for (TMailRow& row : rows) {
        // Each row has its own allocation, so the address given to the item stays good while rows_
        // grows.
        rows_.push_back(std::make_unique<TMailRow>(std::move(row)));
        const TMailRow& mail = *rows_.back();
        // A running maximum: after the newest mail is deleted, the poll does not take an older one
        // for new.
        if (folder_ == fdInbox) lastInboxMail_ = std::max(lastInboxMail_, mail.xh);
        if (mail.SentType < 10) ++unread;
        vcl::TListItem* item = ListView1->Items().Add();
        item->SetCaption(mail.Sender);
        item->SubItems().Add(mail.Topic);
        item->SubItems().Add(mail.SendDate);
        item->SubItems().Add(mail.SendTime);
        item->SetImageIndex(mail.SentType >= 10 ? ReadImage : UnreadImage);
        item->SetData(rows_.back().get());
    }
    ListView1->ClearSelection();
    // The last mail gets the focus and its text is shown, but it is not selected, so the commands
    // stay off and no read timer runs until the user picks a mail.
    if (ListView1->Items().Count() > 0) {
        vcl::TListItem* last = ListView1->Items().Item(ListView1->Items().Count() - 1);
        ListView1->SetItemFocused(last);
        RichEditView->SetText(RowOf(last)->Body);
    }
    StatusBar1->SetSimpleText(std::string(FolderNames[folder_]) + ": 共有" +
                              std::to_string(rows_.size()) + "封信," + std::to_string(unread) +
                              "封信未读");
}

// An item already selected leaves the rest of a multiple selection alone, so that DeleteClick can
// act on all of it; otherwise it becomes the only one. The timer starts afresh on each call, so a
// mail must stay chosen for the full delay.
void TFormQuick::SelectMail(vcl::TListItem* item) {
    if (!item) return;
    if (!item->Selected()) {
        ListView1->ClearSelection();
        item->SetSelected(true);
    }
    RichEditView->SetText(RowOf(item)->Body);
    SetCommands(true);
    TimerRead->SetEnabled(false);
    if (FormOption->CheckBoxRead->Checked()) {
        TimerRead->SetInterval(static_cast<unsigned>(FormOption->SpinEditRead->Value()) * 1000);
        TimerRead->SetEnabled(FormOption->SpinEditRead->Value() > 0);
    }
}

// Fires once per selection, hence the timer is stopped first. Row and icon are updated in place,
// since listing the folder again would lose the selection.
void TFormQuick::ReadTimerFired() {
    TimerRead->SetEnabled(false);
    vcl::TListItem* item = ListView1->Selected();
    if (!item || item->ImageIndex() != UnreadImage) return;
    auto* row = static_cast<TMailRow*>(item->Data());
    if (row->SentType < 10) {
        try {
            // The condition keeps 10 from being added twice: a mail already marked from elsewhere
            // stays 11 instead of becoming 21, and the local row, still 1, catches up below.
            TMailStore(host_.Connection)
                .Execute("update GL_Mails set MessSentType = MessSentType + 10 where xh=" +
                         std::to_string(row->xh) + " and MessSentType < 10");
        } catch (const std::exception&) {
            return;
        }
        row->SentType += 10;
    }
    item->SetImageIndex(ReadImage);
}

// The window frees itself on closing, so OnDestroy resets compose_ and the next call builds a new
// one. Fields are filled after this call, because showing the window clears them.
TFormNew& TFormQuick::ShowCompose() {
    if (!compose_) {
        compose_ = new TFormNew(ChildOwner(host_), host_);
        compose_->OnDestroy = [this](vcl::TObject*) { compose_ = nullptr; };
        compose_->OnStatus = [this](const std::string& text) { StatusBar1->SetSimpleText(text); };
    }
    compose_->Show();
    return *compose_;
}

void TFormQuick::NewClick() {
    ShowCompose().Resend = false;
}

// The folder decides what is filled in: an answer to the sender from the inbox, otherwise the mail
// with its own receiver. Only a waiting mail sets Resend, as its row is already stored; the flag
// is cleared first because an open window may still carry it.
void TFormQuick::OpenForWriting() {
    const TMailRow* row = RowOf(ListView1->Selected());
    if (!row) return;
    const std::string body = RichEditView->Text();
    TFormNew& compose = ShowCompose();
    compose.Resend = false;
    switch (folder_) {
        case fdInbox:
            compose.EditRec->SetText(row->Sender);
            compose.EditTitle->SetText("回复: " + row->Topic);
            if (FormOption->CheckBoxReply->Checked()) compose.RichEditNew->SetText(body);
            compose.RichEditNew->SelectAll();
            break;
        case fdWaiting:
            compose.EditRec->SetText(row->Receiver.substr(row->Receiver.rfind('#') == 0 ? 1 : 0));
            compose.EditTitle->SetText(row->Topic);
            compose.RichEditNew->SetText(body);
            compose.Resend = true;
            break;
        default:
            compose.EditRec->SetText(row->Receiver);
            compose.EditTitle->SetText(row->Topic);
            compose.RichEditNew->SetText(body);
            break;
    }
}

void TFormQuick::ReplyClick() {
    OpenForWriting();
}

// OpenForWriting fills the window as for a reply, then two fields are replaced: the topic "abc"
// becomes "回复: abc" and then "转发: abc". The row is checked first, since without a selection no
// window is opened and compose_ may be null.
void TFormQuick::ForwardClick() {
    const TMailRow* row = RowOf(ListView1->Selected());
    if (!row) return;
    const std::string topic = row->Topic;
    OpenForWriting();
    compose_->EditRec->SetText("");
    compose_->EditTitle->SetText("转发: " + topic);
}

void TFormQuick::SendClick() {
    if (folder_ != fdWaiting || !ListView1->Selected()) return;
    OpenForWriting();
    // Runs the compose window's own send, with Resend set by OpenForWriting. A successful send
    // closes that window, so compose_ is not used afterwards.
    compose_->SendClick();
    ListFolder();
}

// Deleting has two stages: a mail from the inbox or the waiting folder only moves to the deleted
// folder, and removing it from there is final, so only that step asks.
void TFormQuick::DeleteClick() {
    if (ListView1->SelCount() == 0 || folder_ == fdSent || folder_ == fdRoot) return;
    if (folder_ == fdDeleted &&
        SysMessageBox("选定的所有邮件将被彻底删除，确定继续吗？", vcl::mtConfirmation,
                      SysButtons({smYes, smNo})) != vcl::mrYes)
        return;
    std::vector<TMailRow> chosen;
    int lastIndex = 0;
    for (int i = 0; i < ListView1->Items().Count(); ++i)
        if (ListView1->Items().Item(i)->Selected()) {
            chosen.push_back(*RowOf(ListView1->Items().Item(i)));
            lastIndex = i;
        }
    const TMailStore store(host_.Connection);
    try {
        for (const TMailRow& row : chosen) {
            const std::string key = std::to_string(row.xh);
            if (folder_ == fdDeleted) {
                store.Execute("delete GL_Mails where xh=" + key);
                store.CountMail(host_.OperatorName, -1);
            } else {
                // The read mark survives the move: 0 or 1 becomes 2, while 10 or 11 becomes 12.
                store.Execute("update GL_Mails set MessSentType=" +
                              std::string(row.SentType < 10 ? "2" : "12") + " where xh=" + key);
            }
        }
    } catch (const std::exception&) {
    }
    ListFolder();
    const int count = ListView1->Items().Count();
    // Finds the mail that followed the deleted ones. With rows 1 and 2 of 0 to 4 chosen, lastIndex
    // goes from 2 to 2 - (2 - 1) = 1, where the former row 3 now stands; if the end of the list
    // was deleted, min gives the new last row.
    lastIndex -= static_cast<int>(chosen.size()) - 1;
    if (count > 0) {
        vcl::TListItem* item = ListView1->Items().Item(std::min(lastIndex, count - 1));
        ListView1->SetItemFocused(item);
        RichEditView->SetText(RowOf(item)->Body);
    }
}

// Needs a selected mail, not just a visible text: after a listing the view shows the last mail
// while nothing is selected.
void TFormQuick::PrintClick() {
    const TMailRow* row = RowOf(ListView1->Selected());
    if (!row) {
        SysMessageBox("请首先选定需要打印的邮件。", vcl::mtInformation, SysButtons({smOK}));
        return;
    }
    RichEditView->Print(row->Topic);
}

// Serves both a notice and the poll, which passes an empty text; the mail itself is read from the
// table by listing the inbox.
void TFormQuick::MailArrived(const std::string&) {
    SelectFolder(fdInbox);
    if (FormOption->CheckBoxArrive->Checked()) vcl::Beep();
    if (host_.MainForm && host_.MainForm->WindowState() == vcl::wsMinimized)
        SetWindowState(vcl::wsNormal);
}

void OpenMailBox() {
    const TDeskHost& host = DeskHost();
    if (!host.Right(MailBoxRight)) {
        vcl::MessageDlg("对不起，您没有使用邮件箱的权限。", vcl::mtInformation, {vcl::mbOK});
        return;
    }
    // The caption set in the constructor is also what an open mail box is looked up by, so both
    // use the same constant.
    if (BringChildForward(host, MailBoxCaption)) return;
    auto* box = new TFormQuick(ChildOwner(host), host);
    if (!box->Started()) {
        box->Release();
        return;
    }
    box->Show();
}

}  // namespace common
