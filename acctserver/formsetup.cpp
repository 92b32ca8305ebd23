/*
 * Lets the operator edit the stored connection, listen and data-security settings. Showing the
 * dialog fills the edits from the store, except the password and the fixed key, which open empty
 * and are replaced only if typed. OK checks the input, writes the settings and ends with mrOk; the
 * dialog does not put them into use itself, which is left to its caller. The connection test works
 * on what the edits hold and stores nothing.
 */
#include "acctserver/formsetup.h"

#include <filesystem>

#include "acctserver/diagnostics.h"
#include "acctserver/serversettings.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"

namespace acctserver {

namespace {

// Index of the fixed key among the RadioGroupSafeMode options, counted from 0. The index is also
// what gets stored as the mode, so the options must keep their order.
constexpr int FixedKeyOption = 2;

// Shown by BitBtnOkClick, which refuses to store an empty user name.
constexpr const char* NoLoginText =
    "请填写数据库用户名：中间层服务程序用这个登录连接数据库服务器。可以是数据库服务器的系统管理员"
    "（sa），也可以是为它另建的登录，例如用 isql 以 sa 登录后执行 "
    "sp_addlogin 'tavoserver', '口令'，再在 TavoSys 和各账套数据库中执行 "
    "sp_changedbowner 'tavoserver'。";

// Creates a control owned by owner, which deletes it, and shown inside parent; left and top count
// from the parent's corner. An empty caption is not set, as for the edits, which FormShow fills.
// The call to SetCaption is compiled for every C all the same, so the type must have it.
template <class C>
C* Make(vcl::TComponent* owner, vcl::TWinControl* parent, const char* name, int left, int top,
        int width, int height, const std::string& caption = {}) {
    auto* control = new C(owner);
    control->SetName(name);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    if (!caption.empty()) control->SetCaption(caption);
    return control;
}

}  // namespace

// connectionCount may be empty, which the connection test takes as no clients. The handlers are
// assigned after the controls exist and before DoCreate.
TFormSetup::TFormSetup(vcl::TComponent* owner, std::function<int()> connectionCount)
    : vcl::TForm(owner), connectionCount_(std::move(connectionCount)) {
    SetName("FormSetup");
    SetCaption("中间层服务器设置");
    SetPosition(vcl::poScreenCenter);
    SetBorderStyle(vcl::bsDialog);
    SetBounds(0, 0, 452, 412);

    GroupBoxServer = Make<vcl::TGroupBox>(this, this, "GroupBoxServer", 10, 8, 424, 140,
                                          " 连接数据库服务器(&D) ");
    LabelServerName = Make<vcl::TLabel>(this, GroupBoxServer, "LabelServerName", 14, 26, 90, 16,
                                        "数据库服务器名");
    EditServerName = Make<vcl::TEdit>(this, GroupBoxServer, "EditServerName", 110, 22, 240, 22);
    SpeedButtonBrowse =
        Make<vcl::TSpeedButton>(this, GroupBoxServer, "SpeedButtonBrowse", 354, 22, 24, 22, "...");
    LabelUserName =
        Make<vcl::TLabel>(this, GroupBoxServer, "LabelUserName", 14, 58, 90, 16, "数据库用户名");
    EditUserName = Make<vcl::TEdit>(this, GroupBoxServer, "EditUserName", 110, 54, 240, 22);
    LabelPassword =
        Make<vcl::TLabel>(this, GroupBoxServer, "LabelPassword", 14, 90, 90, 16, "用户密码");
    EditPassword = Make<vcl::TEdit>(this, GroupBoxServer, "EditPassword", 110, 86, 240, 22);
    EditPassword->SetPasswordChar('$');
    BitBtnConnect =
        Make<vcl::TBitBtn>(this, GroupBoxServer, "BitBtnConnect", 300, 112, 110, 24, "连接(&L)");

    GroupBoxListen = Make<vcl::TGroupBox>(this, this, "GroupBoxListen", 10, 152, 424, 60,
                                          " 等候客户端连接(&N) ");
    LabelListenAddress =
        Make<vcl::TLabel>(this, GroupBoxListen, "LabelListenAddress", 14, 28, 90, 16, "监听地址");
    EditListenAddress =
        Make<vcl::TEdit>(this, GroupBoxListen, "EditListenAddress", 110, 24, 140, 22);
    LabelPort = Make<vcl::TLabel>(this, GroupBoxListen, "LabelPort", 270, 28, 40, 16, "端口");
    EditPort = Make<vcl::TEdit>(this, GroupBoxListen, "EditPort", 310, 24, 70, 22);
    EditPort->SetMaxLength(5);

    RadioGroupSafeMode = Make<vcl::TRadioGroup>(this, this, "RadioGroupSafeMode", 10, 218, 424, 124,
                                                " 数据安全(&S) ");
    for (const char* option : {"随机会话密钥(客户端与服务器端各一套密钥，对数据解密缺一不可)",
                               "随机密钥(服务器端产生随机密钥，客户端解释此密钥，并对数据解密)",
                               "固定密钥(最长512位)", "无密钥"})
        RadioGroupSafeMode->Items().Add(option);
    // A starting choice until FormShow selects the configured one; BitBtnOkClick falls back to the
    // same index.
    RadioGroupSafeMode->SetItemIndex(1);
    LabelKey = Make<vcl::TLabel>(this, this, "LabelKey", 24, 352, 150, 16, "固定密钥");
    EditKey = Make<vcl::TEdit>(this, this, "EditKey", 110, 348, 324, 22);
    EditKey->SetMaxLength(512);
    EditKey->SetPasswordChar('$');
    EditKey->SetEnabled(false);

    // Has no modal result of its own, unlike the cancel button: BitBtnOkClick sets it once the
    // input has passed, so a rejected entry leaves the dialog open.
    BitBtnOk = Make<vcl::TBitBtn>(this, this, "BitBtnOk", 250, 378, 88, 26, "确定(&O)");
    BitBtnOk->SetDefault(true);
    BitBtnCancel = Make<vcl::TBitBtn>(this, this, "BitBtnCancel", 346, 378, 88, 26, "取消(&C)");
    BitBtnCancel->SetCancel(true);
    BitBtnCancel->SetModalResult(vcl::mrCancel);

    OnShow = [this](vcl::TObject* sender) { FormShow(sender); };
    SpeedButtonBrowse->OnClick = [this](vcl::TObject* sender) { SpeedButtonBrowseClick(sender); };
    RadioGroupSafeMode->OnClick = [this](vcl::TObject* sender) { RadioGroupSafeModeClick(sender); };
    BitBtnConnect->OnClick = [this](vcl::TObject* sender) { BitBtnConnectClick(sender); };
    BitBtnOk->OnClick = [this](vcl::TObject* sender) { BitBtnOkClick(sender); };
    // These flags tell an edit left alone from one the operator emptied, which look the same by
    // their text.
    EditPassword->OnChange = [this](vcl::TObject*) { passwordTyped_ = true; };
    EditKey->OnChange = [this](vcl::TObject*) { keyTyped_ = true; };
    DoCreate();
}

void TFormSetup::FormShow(vcl::TObject*) {
    const std::string server = ReadServerSetting(SettingServerName);
    const std::string user = ReadServerSetting(SettingUserName);
    // A blank stored name appears as ".", and OK then stores that.
    EditServerName->SetText(base::Trim(server).empty() ? "." : server);
    EditUserName->SetText(user);
    EditListenAddress->SetText(ConfiguredListenAddress());
    EditPort->SetText(std::to_string(ConfiguredPort()));
    EditPassword->SetText("");
    // The fixed key, like the password, is never shown; it is kept unless another is typed.
    std::string key;
    // The call also hands back the key, which is not used here.
    RadioGroupSafeMode->SetItemIndex(ConfiguredLinkSecurity(key));
    EditKey->SetText("");
    // Cleared after the SetText calls above, since setting a text can raise OnChange and would
    // then count as typing.
    passwordTyped_ = false;
    keyTyped_ = false;
    // Called directly so that the key edit fits the option just selected, whether or not
    // SetItemIndex raises OnClick.
    RadioGroupSafeModeClick(RadioGroupSafeMode);
}

void TFormSetup::SpeedButtonBrowseClick(vcl::TObject*) {
    std::string chosen;
    if (!vcl::SelectDirectory("选择数据库服务器（数据库系统所在的计算机）", "", chosen)) return;
    std::filesystem::path path(chosen);
    std::string name = path.filename().string();
    // A path ending in a separator has an empty last part, so the name comes from its parent:
    // "/net/db1" and "/net/db1/" both give "db1". A bare root gives no name, and the edit keeps
    // its text.
    if (name.empty()) name = path.parent_path().filename().string();
    if (!name.empty()) EditServerName->SetText(name);
}

void TFormSetup::RadioGroupSafeModeClick(vcl::TObject*) {
    const bool fixedKey = RadioGroupSafeMode->ItemIndex() == FixedKeyOption;
    EditKey->SetEnabled(fixedKey);
    LabelKey->SetEnabled(fixedKey);
}

// Refused while clients are connected. The password comes from the edit, which opens empty, so the
// stored one is not tried; it has to be typed for the test.
void TFormSetup::BitBtnConnectClick(vcl::TObject*) {
    const int connected = connectionCount_ ? connectionCount_() : 0;
    if (connected > 0) {
        vcl::MessageDlg("目前已有用户连接数为：" + std::to_string(connected) +
                            "\n如果需要改变连接，请首先结束各用户的连接。",
                        vcl::mtWarning, {vcl::mbOK}, 0);
        return;
    }
    vcl::TCursor saved = vcl::Screen->Cursor();
    vcl::Screen->SetCursor(vcl::crHourGlass);
    const std::string failure =
        DatabaseConnectionFailure(std::string(base::Trim(EditServerName->Text())),
                                  std::string(base::Trim(EditUserName->Text())),
                                  std::string(base::Trim(EditPassword->Text())));
    // Restored before either message, so that the hourglass does not stay over the dialog.
    vcl::Screen->SetCursor(saved);
    if (failure.empty()) {
        vcl::MessageDlg("可以正确连接到数据库。", vcl::mtInformation, {vcl::mbOK}, 0);
        return;
    }
    ReportProblem(failure);
    vcl::MessageDlg("不能正确连接到数据库，请检查用户名、口令、网络配置等。\n\n" + failure,
                    vcl::mtError, {vcl::mbOK}, 0);
}

// Checks the address first and stops at the first bad entry, so the operator gets one message at a
// time. A true result also means that ParsePort has a value for the current text, which
// BitBtnOkClick relies on.
bool TFormSetup::CheckListenPlace() {
    if (!IsListenAddress(EditListenAddress->Text())) {
        vcl::MessageDlg("监听地址“" + EditListenAddress->Text() +
                            "”不对：应是数字形式的 IPv4 地址，例如 127.0.0.1（只在本机）或 "
                            "0.0.0.0（所有网络）。",
                        vcl::mtError, {vcl::mbOK}, 0);
        EditListenAddress->SetFocus();
        return false;
    }
    if (!ParsePort(EditPort->Text())) {
        vcl::MessageDlg("端口“" + EditPort->Text() + "”不对：应是 1 到 65535 之间的整数。",
                        vcl::mtError, {vcl::mbOK}, 0);
        EditPort->SetFocus();
        return false;
    }
    return true;
}

// Both checks come before the first write, so a rejected entry leaves the stored settings as they
// were.
void TFormSetup::BitBtnOkClick(vcl::TObject*) {
    if (base::Trim(EditUserName->Text()).empty()) {
        vcl::MessageDlg(NoLoginText, vcl::mtError, {vcl::mbOK}, 0);
        EditUserName->SetFocus();
        return;
    }
    if (!CheckListenPlace()) return;
    WriteServerSetting(SettingServerName, base::Trim(EditServerName->Text()));
    WriteServerSetting(SettingUserName, base::Trim(EditUserName->Text()));
    // A password typed and then deleted counts as typed and is stored as empty; an untouched edit
    // keeps the old one.
    if (passwordTyped_) WriteServerSetting(SettingPassword, EditPassword->Text());
    WriteServerSetting(SettingListenAddress, base::Trim(EditListenAddress->Text()));
    // ParsePort can be dereferenced here because CheckListenPlace has just accepted the same text.
    WriteServerSetting(SettingPort, std::to_string(*ParsePort(EditPort->Text())));
    // With no option selected the index is -1, and 1 is stored.
    const int option = RadioGroupSafeMode->ItemIndex() < 0 ? 1 : RadioGroupSafeMode->ItemIndex();
    std::string key;
    // Fetches the stored key before the write below replaces it; the mode it returns is ignored in
    // favour of the selected option.
    ConfiguredLinkSecurity(key);
    if (keyTyped_) key = EditKey->Text();
    // Mode and key share one setting, the mode digit first: option 2 with the key "abc" is stored
    // as "2abc".
    WriteServerSetting(SettingSafeMode, std::to_string(option) + key);
    // Set last, so that a caller seeing mrOk can load the complete new settings.
    SetModalResult(vcl::mrOk);
}

}  // namespace acctserver
