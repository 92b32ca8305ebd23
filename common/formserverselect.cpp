/*
 * Builds the dialog for the application server's address and handles its buttons. The connect
 * button applies the typed address to the caller's own connection and opens it, so a successful
 * try leaves that connection open. OK stores the address in the options file and does not depend
 * on a try having been made.
 */
#include "common/formserverselect.h"

#include "common/controls/browseforshellfolder.h"
#include "common/session/linkfailure.h"
#include "common/session/serverlocation.h"
#include "platform/base/exceptions.h"
#include "platform/base/inifile.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"

namespace common {

// The connection is held by reference and must outlive the form; the file path and the link
// function are kept as the form's own.
TFormServerSelect::TFormServerSelect(vcl::TComponent* owner,
                                     multitier::TSocketConnection& connection, std::string iniFile,
                                     bool localWord,
                                     std::function<void(multitier::TSocketConnection&)> configureLink)
    : vcl::TForm(owner),
      connection_(connection),
      iniFile_(std::move(iniFile)),
      localWord_(localWord),
      configureLink_(std::move(configureLink)) {
    SetName("FormServerSelect");
    SetCaption("中间层地址设置");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(420);
    SetClientHeight(230);
    // Lets the form see keys before the focused control does, so Escape also works while the
    // address is being typed.
    SetKeyPreview(true);
    OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        if (key == vcl::VK_ESCAPE) SetModalResult(vcl::mrCancel);
    };

    GroupBoxAddress = new vcl::TGroupBox(this);
    GroupBoxAddress->SetName("GroupBoxAddress");
    GroupBoxAddress->SetParent(this);
    GroupBoxAddress->SetBounds(12, 8, 396, 170);
    GroupBoxAddress->SetCaption(" 计算机的地址在(&A) ");
    LabelExplain = new vcl::TLabel(this);
    LabelExplain->SetName("LabelExplain");
    LabelExplain->SetParent(GroupBoxAddress);
    LabelExplain->SetBounds(12, 22, 372, 96);
    LabelExplain->SetWordWrap(true);
    LabelExplain->SetCaption(
        "    请指定运行中间层应用服务程序的计算机名称，本地机输入为空，互联网需输入IP地址。\r\n "
        "\r\n"
        "    "
        "如果想试连接，请点击[连接]，点击[确定]，将把该连接作为新的中间层应用服务器，否则点击[取"
        "消]返回用户登录窗口。");
    EditAddress = new vcl::TEdit(this);
    EditAddress->SetName("EditAddress");
    EditAddress->SetParent(GroupBoxAddress);
    EditAddress->SetBounds(12, 128, 338, 24);
    SpeedButtonBrowse = new vcl::TSpeedButton(this);
    SpeedButtonBrowse->SetName("SpeedButtonBrowse");
    SpeedButtonBrowse->SetParent(GroupBoxAddress);
    SpeedButtonBrowse->SetBounds(354, 127, 30, 26);
    SpeedButtonBrowse->SetCaption("…");
    BrowseForShellFolder = new TBrowseForShellFolder(this);
    BrowseForShellFolder->SetTitle("中间层地址选择");
    BrowseForShellFolder->SetRoot(bl_NETWORK);
    SpeedButtonBrowse->OnClick = [this](vcl::TObject*) {
        // The typed address is replaced only when the browse dialog reports a choice.
        if (BrowseForShellFolder->Execute())
            EditAddress->SetText(BrowseForShellFolder->DisplayName());
    };

    struct TCommand {
        vcl::TButton** Button;
        const char* Name;
        const char* Caption;
        int Left;
    };
    // Button points to the form's own member, so the loop can store each new button there. The
    // members have no initial value, so this must run before the handlers below are attached. The
    // step of 94 between the left edges is a width of 88 and a gap of 6.
    for (const TCommand& command : {TCommand{&ButtonConnect, "ButtonConnect", "连接(&L)", 130},
                                    TCommand{&ButtonOK, "ButtonOK", "确定(&O)", 224},
                                    TCommand{&ButtonCancel, "ButtonCancel", "取消(&C)", 318}}) {
        auto* button = new vcl::TButton(this);
        button->SetName(command.Name);
        button->SetParent(this);
        button->SetBounds(command.Left, 190, 88, 28);
        button->SetCaption(command.Caption);
        *command.Button = button;
    }
    ButtonConnect->OnClick = [this](vcl::TObject*) { ButtonConnectClick(); };
    ButtonOK->OnClick = [this](vcl::TObject*) { ButtonOKClick(); };
    ButtonCancel->SetCancel(true);
    ButtonCancel->SetModalResult(vcl::mrCancel);
    DoCreate();
}

void TFormServerSelect::ButtonConnectClick() {
    // Closed before the address is parsed, so the new host, port and link settings meet a closed
    // connection. An address refused below therefore also leaves it closed.
    connection_.Close();
    const TServerLocation location = ParseServerLocation(EditAddress->Text(), localWord_);
    if (!location.Valid) {
        vcl::MessageDlg("中间层地址“" + EditAddress->Text() +
                            "”不对：应是计算机名称或 IP 地址，可在后面加“:端口”。",
                        vcl::mtWarning, {vcl::mbOK}, 0);
        return;
    }
    connection_.SetAddress(location.Address);
    connection_.SetHost(location.Host);
    connection_.SetPort(location.Port);
    try {
        // The function is optional, and calling an empty std::function would throw. It stands
        // inside the try because it may raise an error with a message for the user, and it runs
        // before Open so that its settings apply to this attempt.
        if (configureLink_) configureLink_(connection_);
        connection_.Open();
    } catch (const std::exception& e) {
        // A link failure is shown as a text naming the place that was tried; other errors show
        // their own message. Either way the dialog stays open for another address.
        vcl::MessageDlg(IsLinkFailure(e) ? ServerUnreachableText(location.Place()) : e.what(),
                        vcl::mtWarning, {vcl::mbOK}, 0);
        return;
    }
    vcl::MessageDlg("已经正常连接。", vcl::mtInformation, {vcl::mbOK}, 0);
}

void TFormServerSelect::ButtonOKClick() {
    base::TIniFile file(iniFile_);
    file.WriteString("OPTIONS", "LogicalServerSetup", "True");
    // Blanks around the address are dropped; an empty one is stored as it is, which the dialog's
    // text gives as the entry for the local machine.
    file.WriteString("OPTIONS", "LogicalServerName", std::string(base::Trim(EditAddress->Text())));
    SetModalResult(vcl::mrOk);
}

}  // namespace common
