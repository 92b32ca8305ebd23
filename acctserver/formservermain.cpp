#include "acctserver/formservermain.h"

#include "acctserver/formsetup.h"
#include "acctserver/serversettings.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"

namespace acctserver {

namespace {

vcl::TMenuItem* MenuItem(vcl::TComponent* owner, vcl::TMenu* menu, const char* name,
                         const char* caption) {
    auto* item = new vcl::TMenuItem(owner);
    item->SetName(name);
    item->SetCaption(caption);
    menu->Items()->Add(item);
    return item;
}

vcl::TLabel* StatusLabel(vcl::TForm* form, const char* name, int top) {
    auto* label = new vcl::TLabel(form);
    label->SetName(name);
    label->SetParent(form);
    label->SetBounds(16, top, 560, 18);
    return label;
}

}  // namespace

TFormServerMain::TFormServerMain(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormServerMain");
    SetCaption("Tavo财务中间层服务程序(acctserver)");
    SetBounds(0, 0, 720, 480);

    PanelRight = new vcl::TPanel(this);
    PanelRight->SetName("PanelRight");
    PanelRight->SetParent(this);
    PanelRight->SetWidth(130);
    PanelRight->SetAlign(vcl::alRight);
    PanelRight->SetCaption("");
    ImageLogo = new vcl::TImage(this);
    ImageLogo->SetName("ImageLogo");
    ImageLogo->SetParent(PanelRight);
    ImageLogo->SetBounds(9, 10, 112, 112);
    BitBtnConfig = new vcl::TBitBtn(this);
    BitBtnConfig->SetName("BitBtnConfig");
    BitBtnConfig->SetParent(PanelRight);
    BitBtnConfig->SetBounds(20, 140, 90, 26);
    BitBtnConfig->SetCaption("设置(&S)");
    BitBtnCancel = new vcl::TBitBtn(this);
    BitBtnCancel->SetName("BitBtnCancel");
    BitBtnCancel->SetParent(PanelRight);
    BitBtnCancel->SetBounds(20, 176, 90, 26);
    BitBtnCancel->SetCaption("终止(&C)");

    LabelAddress = StatusLabel(this, "LabelAddress", 12);
    LabelPort = StatusLabel(this, "LabelPort", 36);
    LabelState = StatusLabel(this, "LabelState", 60);
    LabelUsers = StatusLabel(this, "LabelUsers", 84);
    SetListenPlace(ConfiguredListenAddress(), ConfiguredPort());
    SetState("未启动");

    PopupMenuTray = new vcl::TPopupMenu(this);
    PopupMenuTray->SetName("PopupMenuTray");
    MenuItemRestore =
        MenuItem(this, PopupMenuTray, "MenuItemRestore", "Tavo财务中间层服务程序(&R)");
    MenuItemConfig = MenuItem(this, PopupMenuTray, "MenuItemConfig", "设置(&S)");
    MenuItemLine = MenuItem(this, PopupMenuTray, "MenuItemLine", "-");
    MenuItemClose = MenuItem(this, PopupMenuTray, "MenuItemClose", "关闭(&X)");
    SetPopupMenu(PopupMenuTray);

    TrayIcon = new vcl::TTrayIcon(this);
    TrayIcon->SetName("TrayIcon");
    TrayIcon->SetHint("Tavo财务中间层服务程序");
    TrayIcon->SetPopupMenu(PopupMenuTray);
    TrayIcon->SetVisible(true);

    TimerCount = new vcl::TTimer(this);
    TimerCount->SetName("TimerCount");
    TimerCount->SetInterval(500);

    OnCreate = [this](vcl::TObject* sender) { FormCreate(sender); };
    OnShow = [this](vcl::TObject* sender) { FormShow(sender); };
    OnCloseQuery = [this](vcl::TObject* sender, bool& canClose) {
        FormCloseQuery(sender, canClose);
    };
    TimerCount->OnTimer = [this](vcl::TObject* sender) { TimerCountTimer(sender); };
    BitBtnConfig->OnClick = [this](vcl::TObject*) { ShowSettings(); };
    MenuItemConfig->OnClick = [this](vcl::TObject*) { ShowSettings(); };
    BitBtnCancel->OnClick = [this](vcl::TObject*) { Close(); };
    MenuItemClose->OnClick = [this](vcl::TObject*) { Close(); };
    MenuItemRestore->OnClick = [this](vcl::TObject* sender) { MenuItemRestoreClick(sender); };
    TrayIcon->OnDblClick = [this](vcl::TObject* sender) { MenuItemRestoreClick(sender); };
    DoCreate();
}

void TFormServerMain::FormCreate(vcl::TObject*) {
    // The listener is this program: the first run records it to start at logon.
    RunFirstStartStep(vcl::Application->ExeName());
    SetServerSettings({});
    connectionCount_ = 0;
    SetServerSettings(LoadServerSettings());
    needsConfiguring_ = base::Trim(ServerSettings().ConfiguredServerName).empty();
    // A configured server waits in the tray; without one it stays in sight.
    if (!needsConfiguring_ && vcl::TTrayIcon::Available()) SetWindowState(vcl::wsMinimized);
    if (needsConfiguring_) SetState("未配置：请设置数据库服务器");
    TimerCountTimer(this);
}

void TFormServerMain::FormShow(vcl::TObject*) {
    if (shown_) return;
    shown_ = true;
    if (!needsConfiguring_) return;
    vcl::MessageDlg("请首先对中间层服务程序进行配置。", vcl::mtWarning, {vcl::mbOK}, 0);
    ShowSettings();
}

void TFormServerMain::SetListenPlace(const std::string& address, int port) {
    LabelAddress->SetCaption("监听地址：" + address);
    LabelPort->SetCaption("端口：" + std::to_string(port));
}

void TFormServerMain::SetState(const std::string& state) {
    LabelState->SetCaption("状态：" + state);
}

void TFormServerMain::ShowSettings() {
    TFormSetup setup(this, [this] { return ConnectionCount(); });
    setup.ShowModal();
}

void TFormServerMain::FormCloseQuery(vcl::TObject*, bool& canClose) {
    const int count = ConnectionCount();
    if (count < 1) return;
    canClose = vcl::MessageDlg("当前连接到该中间层的有" + std::to_string(count) +
                                   "个用户，\n\n关闭中间层程序，将断开这些连接，并可能使客户端用户"
                                   "正在处理的数据丢失，\n\n确定断开这些连接吗？",
                               vcl::mtWarning, vcl::mbYesNo, 0) == vcl::mrYes;
}

void TFormServerMain::TimerCountTimer(vcl::TObject*) {
    const int count = ConnectionCount();
    if (count == shownCount_) return;
    const bool lastEnded = shownCount_ > 0 && count == 0;
    shownCount_ = count;
    if (lastEnded && endWithLastConnection_) Close();
    LabelUsers->SetCaption("已注册用户数：" + std::to_string(count));
}

void TFormServerMain::MenuItemRestoreClick(vcl::TObject*) {
    SetWindowState(vcl::wsNormal);
    Show();
    BringToFront();
}

}  // namespace acctserver
