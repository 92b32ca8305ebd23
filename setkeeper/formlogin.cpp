/*
 * Runs a login attempt from the OK button: the typed values go into the shared LoginValues, the
 * local server's data folder is checked, the connection is opened on master, and the server is
 * then configured over that same connection. The steps depend on this order, because each relies
 * on what the one before it left in LoginValues or on the server. A step that fails shows its
 * message or was declined by the user, and returns false, so the dialog stays open for another
 * try. The succeeded flag in LoginValues ties the click to the closing of the form, which ends the
 * program while the flag is unset.
 */
#include "setkeeper/formlogin.h"

#include <filesystem>
#include <memory>

#include "platform/base/strutils.h"
#include "platform/bde/localfolder.h"
#include "platform/bde/session.h"
#include "platform/bde/sqltext.h"
#include "platform/sqlserver/server.h"
#include "platform/vcl/place.h"
#include "setkeeper/formnewserver.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/messages.h"
#include "setkeeper/savedlogin.h"

namespace setkeeper {

namespace {

constexpr const char* ConnectFailed = "数据库服务器，用户名或口令错,连接失败.";
// For a connection that opened but whose first queries failed; ConnectFailed covers the opening
// itself.
constexpr const char* OpenFailed = "数据库服务器打开错,连接失败.";

// The batch ends in master again because the login connection is shared by the steps that follow.
// The primary key on zth lets each value occur only once.
constexpr const char* CreateRegistryTable =
    "use TavoSys\n"
    "create table TavoGL (\n"
    "  zth char(12) not null default '0001',\n"
    "  ztmc char(40) not null default ' ',\n"
    "  dwmc char(40) not null default ' ',\n"
    "  cjr char(20) not null default ' ',\n"
    "  cjrq char(8) not null default ' ',\n"
    "  dbname char(10) not null default 'zw0001',\n"
    "  ljxt char(20) not null default 'GL ',\n"
    "  syzt char(1) not null default '0',\n"
    "  constraint PK_TavoGL primary key clustered (zth))\n"
    "use master";

// The key constraint has to go before the column can be altered, and is put back afterwards. A
// table whose zth already has length 12 is left untouched, so the batch can run at every login.
constexpr const char* WidenRegistryKey =
    "use TavoSys\n"
    "if (select length from syscolumns where id = object_id('TavoGL') and name = 'zth') = 12\n"
    "  select 1\n"
    "else begin\n"
    "  alter table TavoGL drop constraint PK_TavoGL\n"
    "  alter table TavoGL alter column zth char(12) not null\n"
    "  alter table TavoGL add constraint PK_TavoGL primary key clustered (zth)\n"
    "  select 2\n"
    "end\n"
    "use master";

// Text is returned as it stands and an integer as decimal digits. No row, a null and any other
// type all give an empty string, so callers can read empty as "not found" but cannot tell these
// cases apart.
std::string FirstValue(const sqlserver::BatchResult& result) {
    if (const std::vector<sqlserver::Value>* row = result.FirstRow()) {
        const sqlserver::Value& value = (*row)[0];
        if (auto* text = std::get_if<std::string>(&value)) return *text;
        if (auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
        return {};
    }
    return {};
}

void AddOnce(vcl::TComboBox* box) {
    std::string text = box->Text();
    if (box->Items().IndexOf(text) < 0) box->Items().Add(text);
}

}  // namespace

// For "C:\MSSQL\DATA\modellog.ldf" the match is at 14, and the first 13 characters give
// "C:\MSSQL\DATA". The search runs on an upper-case copy, but the result is cut from the original,
// so its case is kept.
std::string ModelLogFolder(const std::string& physicalName) {
    std::size_t at = base::UpperCase(physicalName).find("MODELLOG");
    if (at == std::string::npos || at < 2) return "C:";
    return physicalName.substr(0, at - 1);
}

TFormLogin::TFormLogin(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormLogin");
    SetCaption("登录数据库服务器");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 380, 196);

    LabelServer =
        vcl::Place<vcl::TLabel>(this, this, "LabelServer", 16, 22, 96, 16, "数据库服务器");
    ComboBoxServer = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxServer", 116, 18, 200, 22);
    // A single dot is SQL Server's usual short name for the default instance on this machine.
    ComboBoxServer->SetText(".");
    SpeedButtonFind =
        vcl::Place<vcl::TSpeedButton>(this, this, "SpeedButtonFind", 320, 18, 24, 22, "...");
    LabelUser = vcl::Place<vcl::TLabel>(this, this, "LabelUser", 16, 56, 96, 16, "登录名");
    ComboBoxUser = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxUser", 116, 52, 200, 22);
    ComboBoxUser->Items().Add("系统管理员");
    ComboBoxUser->SetText("系统管理员");
    LabelPassword = vcl::Place<vcl::TLabel>(this, this, "LabelPassword", 16, 90, 96, 16, "口令");
    EditPassword = vcl::Place<vcl::TEdit>(this, this, "EditPassword", 116, 86, 200, 22);
    EditPassword->SetPasswordChar('*');
    BitBtnOK = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnOK", 60, 128, 80, 26, "确定(&O)");
    BitBtnOK->SetDefault(true);
    BitBtnCancel =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCancel", 150, 128, 80, 26, "取消(&C)");
    BitBtnCancel->SetCancel(true);
    // Cancel closes the dialog through its modal result alone. OK has none preset, so a failed
    // attempt does not close the form.
    BitBtnCancel->SetModalResult(vcl::mrCancel);
    BitBtnHelp = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnHelp", 240, 128, 80, 26, "帮助(&H)");

    DatabaseLogin.SetDatabaseName("zwlogin");

    OnShow = [this](vcl::TObject* s) { FormShow(s); };
    OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
    BitBtnOK->OnClick = [this](vcl::TObject* s) { BitBtnOKClick(s); };
    ComboBoxUser->OnKeyDown = [this](vcl::TObject* s, vcl::WORD& k, vcl::TShiftState sh) {
        ComboBoxUserKeyDown(s, k, sh);
    };
    DoCreate();
}

// The flag is cleared at each showing, so an earlier success cannot count for this one.
void TFormLogin::FormShow(vcl::TObject*) {
    LoginValues().succeeded = false;
    EditPassword->SetFocus();
}

// Runs however the dialog is closed, so the connection does not outlive it.
void TFormLogin::FormClose(vcl::TObject*, vcl::TCloseAction&) {
    DatabaseLogin.Close();
    if (!LoginValues().succeeded) vcl::Application->Terminate();
}

// Ctrl+Delete takes the current name out of the list. The box is emptied even when the name was
// not in the list.
void TFormLogin::ComboBoxUserKeyDown(vcl::TObject*, vcl::WORD& key, vcl::TShiftState shift) {
    if (key != vcl::VK_DELETE || !shift.Contains(vcl::ssCtrl)) return;
    int index = ComboBoxUser->Items().IndexOf(ComboBoxUser->Text());
    if (index >= 0) ComboBoxUser->Items().Delete(index);
    ComboBoxUser->SetText("");
}

std::string TFormLogin::Scalar(const std::string& sql) {
    return FirstValue(DatabaseLogin.ExecuteBatch(sql));
}

// LoginValues is filled before any check because LocalServerReady reads the server, user and
// password from it. Both entries join their lists before the attempt, so a failed one can still be
// picked again.
void TFormLogin::BitBtnOKClick(vcl::TObject*) {
    AddOnce(ComboBoxServer);
    AddOnce(ComboBoxUser);
    TLoginValues& login = LoginValues();
    login.server = std::string(base::TrimBlanks(ComboBoxServer->Text()));
    login.user = ServerLoginName(ComboBoxUser->Text());
    login.password = EditPassword->Text();
    if (!LocalServerReady()) return;
    PointDatabase(DatabaseLogin, "master");
    try {
        DatabaseLogin.Open();
    } catch (const base::EDatabaseError&) {
        ShowError(ConnectFailed);
        return;
    }
    SaveLoginValue("DBServerName", login.server);
    SaveLoginValue("DBLoginName", login.user);
    SaveLoginValue("DBLoginPassword", login.password);
    bool configured = ConfigureServer();
    DatabaseLogin.Close();
    if (!configured) return;
    // While connecting, LoginValues held the trimmed server and the name from ServerLoginName;
    // from here it holds the texts as they stand in the boxes.
    login.server = ComboBoxServer->Text();
    login.user = ComboBoxUser->Text();
    // Must be set before the modal result closes the form, since FormClose reads it.
    login.succeeded = true;
    SetModalResult(vcl::mrOk);
}

// Only a local server name leads to the folder check. Creation is offered for just two states, a
// missing folder and one without a server; any other problem is shown and stops the login.
bool TFormLogin::LocalServerReady() {
    const TLoginValues& login = LoginValues();
    if (!bde::TSession::IsLocalServerName(login.server)) return true;
    const std::filesystem::path folder = bde::TSession::LocalDataFolder();
    const bde::TLocalFolderState state = bde::LocalFolderState(folder);
    if (state == bde::TLocalFolderState::Ready) return true;
    const std::string problem = bde::LocalFolderProblem(state, folder);
    if (state != bde::TLocalFolderState::Missing && state != bde::TLocalFolderState::NoServer) {
        ShowError(problem);
        return false;
    }
    // A new server has the one login sa, whose password is the one just typed.
    if (login.user != "sa" || login.password.size() < sqlserver::MinimumSaPasswordLength) {
        ShowError(problem + "\n\n也可以在这里建立：登录名选“系统管理员”，口令输入至少 " +
                  std::to_string(sqlserver::MinimumSaPasswordLength) +
                  " 个字符（它将成为数据库服务器系统管理员 sa 的口令），再按“确定”。");
        return false;
    }
    // Declining returns false without a further message, and the dialog stays open.
    if (!AskYesNo("数据库服务器的数据文件夹“" + folder.string() +
                  "”中还没有数据库服务器。\n\n现在建立吗？刚输入的口令将成为系统管理员（sa）"
                  "的口令。"))
        return false;
    try {
        sqlserver::Server::Create(folder, login.password);
    } catch (const std::exception& e) {
        ShowError("在“" + folder.string() + "”中建立数据库服务器失败：" + e.what());
        return false;
    }
    // The caller now connects with the same password the new server was created with.
    return true;
}

bool TFormLogin::ConfigureServer() {
    TLoginValues& login = LoginValues();
    std::string found;
    try {
        // In a banner such as "Microsoft SQL Server  7.00", with two blanks after "Server",
        // characters 23 to 26 are "7.00". CreateSystemDatabase later chooses its method by this
        // text.
        login.version =
            std::string(base::TrimBlanks(Scalar("select ver=substring(@@version,23,4)")));
        found = Scalar("select name from master..sysdatabases where name = 'TavoSys'");
    } catch (const base::EDatabaseError&) {
        ShowError(OpenFailed);
        return false;
    }
    if (found.empty()) {
        DatabaseLogin.Close();
        if (!AskOkCancel("当前指定的数据库服务器将自动进行系统初始配置。\n\n确定继续吗?"))
            return false;
        if (!CreateSystemDatabase()) return false;
    }
    try {
        // Checked even when TavoSys already existed, so a database left without its table gets one
        // at the next login.
        std::string table =
            Scalar("use TavoSys\nselect name from sysobjects where name = 'TavoGL'\nuse master");
        if (table.empty()) DatabaseLogin.Execute(CreateRegistryTable);
    } catch (const base::EDatabaseError&) {
        ShowError("系统账套表建立时出错,请检查SQL Server是否正确安装.");
        return false;
    }
    Scalar(WidenRegistryKey);
    return true;
}

bool TFormLogin::CreateDevice() {
    std::unique_ptr<TFormNewServer, vcl::FreeDeleter> dialog(new TFormNewServer(nullptr));
    if (dialog->ShowModal() != vcl::mrOk) return false;
    try {
        // disk init counts size in pages of 2 KB, 512 to the megabyte: 20 MB becomes 10240. The
        // device number 100 must not be in use on the server.
        DatabaseLogin.Execute(
            "disk init name = 'ZWDATA', physname = " + bde::QuotedStr(dialog->PhysicalFile()) +
            ", vdevno = 100, size = " + std::to_string(dialog->SizeMB() * 512));
    } catch (const base::EDatabaseError&) {
        ShowError(
            "创建设备失败,主要原因有：\n\n  1) 物理文件路径不对；\n\n  2) "
            "服务器指定路径所在磁盘/磁带的容量不足；\n\n  3) "
            "服务器上已经存在指定的设备文件。\n\n建议：\n\n  1) "
            "改变路径/容量后再试一次\n\n  2) 或者在SQL Server "
            "Manager中自行建立ZWDATA设备.");
        return false;
    }
    return true;
}

bool TFormLogin::CreateSystemDatabase() {
    const std::string failed = "建立TavoSys系统库失败,请查数据库服务器操作日志.";
    if (LoginValues().version <= "6.50") {
        // SQL Server 6.5 keeps its databases on devices: TavoSys goes on ZWDATA.
        try {
            // An existing ZWDATA is reused. CreateDevice shows its own message on failure, so
            // nothing is added here.
            if (Scalar("select name from master..sysdevices where name = 'ZWDATA'").empty() &&
                !CreateDevice())
                return false;
            // The 11 is in megabytes, so ZWDATA needs at least that much free space.
            DatabaseLogin.Execute("create database TavoSys on ZWDATA=11");
        } catch (const base::EDatabaseError&) {
            ShowError("系统库建立时出错,请检查SQL Server是否正确安装.");
            return false;
        }
        return true;
    }
    std::string folder;
    try {
        // When the query finds no row, the empty name makes ModelLogFolder answer "C:".
        folder = ModelLogFolder(
            Scalar("select phyname from master..sysdevices where name = 'modellog'"));
    } catch (const base::EDatabaseError&) {
        ShowError(failed);
        return false;
    }
    // The separator follows the style of the server's own path. "C:" contains no slash, so it
    // takes a backslash and gives "C:\TavoSys.mdf".
    std::string separator = folder.find('/') != std::string::npos ? "/" : "\\";
    try {
        // Sizes without a unit are megabytes: data and log each start at 5 and grow by 5 up to 30.
        // The paths are resolved on the server's machine, not on the one running this program.
        DatabaseLogin.Execute(
            "create database TavoSys on (name = TavoSys_dat, filename = " +
            bde::QuotedStr(folder + separator + "TavoSys.mdf") +
            ", SIZE = 5,  MAXSIZE = 30,  FILEGROWTH = 5 ) log on (name = TavoSys_log, filename = " +
            bde::QuotedStr(folder + separator + "TavoSys.ldf") +
            ", SIZE = 5,  MAXSIZE = 30,  FILEGROWTH = 5 )");
    } catch (const base::EDatabaseError&) {
        ShowError(
            "建立TavoSys系统库失败，请查数据库服务器操作日志。\n主要检查：\n    1) "
            "目标盘下的磁盘空间是否充足；\n    2) 目标文件：" +
            folder +
            "\\TavoSys.mdf及TavoSys.ldf是否已经存在\n       "
            "如果存在，你可删除它（注意数据丢失）\n       "
            "或在选项中自行设置新数据库名。\n如果以上两项均未发现，你可以自行建立TavoSys("
            "容量11MB即可)。");
        return false;
    }
    return true;
}

}  // namespace setkeeper
