/*
 * Logs an operator in to an account set, through the dialog or from command-line switches, and
 * fills the session from it. The way leads from the server to the list of sets, the chosen set's
 * operators, the password check, the categories and the permitted dates, and each step needs the
 * one before. The running session is replaced only after the new one has loaded completely and the
 * dialog's connection has been handed over. The switches drive the same controls and the same OK
 * handler as a user does.
 */
#include "paydesk/shell/formlogin.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "common/controls/gridlayout.h"
#include "common/session/datamodulepubvexo.h"
#include "common/formserverselect.h"
#include "common/session/glparams.h"
#include "common/session/linkfailure.h"
#include "common/session/linksecurity.h"
#include "common/session/loginrefusal.h"
#include "common/session/serverlocation.h"
#include "common/session/operationlog.h"
#include "paydesk/session/datamoduleconnect.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/rights.h"
#include "paydesk/session/sessionparams.h"
#include "paydesk/session/sysini.h"
#include "paydesk/shell/formdesk.h"
#include "paydesk/shell/mainform.h"
#include "paydesk/shell/menugroups.h"
#include "platform/base/conversions.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/registry.h"
#include "platform/base/strutils.h"
#include "platform/data/packet.h"
#include "platform/vcl/place.h"
#include "platform/win/errorfile.h"

namespace paydesk {

namespace {

constexpr const char* NoDatabase = "无法与数据库服务器建立连接，请在中间层进行数据库服务器配置。";
constexpr const char* NotInitialised = "工资账套参数未初始化，请进入后立即重新设定账套参数。";
constexpr const char* NotPayrollSet = "本账套不是工资账套,请重新选择或建立工资账套";
constexpr const char* NotLedgerSet = "本账套不是合法的账务账套,请重新选择或建立账务账套";
constexpr const char* BadOperator = "非法操作员!";
constexpr const char* BadPassword = "密码错误,请重新输入密码!";
constexpr const char* NoParameters = "工资账套参数尚未设置，请先设置";
constexpr const char* NoRegistry = "不能得到应用服务器地址，请用集成管理工具配置。";
constexpr const char* NoLocation = "没有中间层所在计算机名称或地址,请点击右上角按钮设置中间层位置.";
constexpr const char* PasswordSwitch = "口令不能写在命令行上(-P)，请从标准输入提供口令。";
constexpr const char* CommandLineCategory = "01";
// How often the login tries a server it could not reach, in milliseconds.
constexpr unsigned ReconnectInterval = 3000;

std::vector<std::string>& LoginArguments() {
    static std::vector<std::string> arguments;
    return arguments;
}

std::function<std::string()>& PasswordReader() {
    static std::function<std::string()> reader = ReadPasswordFromStandardInput;
    return reader;
}

using base::Trimmed;

// Finds the column by name, ignoring case, and relies on a row's values standing in the order of
// the packet's fields. A null value and an absent column both give an empty text, so callers
// cannot tell them apart.
std::string PacketText(const data::PacketRow& row, const data::DataPacket& packet,
                       const char* column) {
    for (std::size_t i = 0; i < packet.Fields.size(); ++i)
        if (base::SameText(packet.Fields[i].Name, column))
            return row.Values[i].IsNull() ? std::string() : Trimmed(row.Values[i].AsString());
    return {};
}

// The words that name this machine; an empty location is this machine too.
std::string LocalOrGiven(const std::string& text) {
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty() || trimmed == "." || trimmed == "本地机" ||
        base::SameText(trimmed, "Local"))
        return "127.0.0.1";
    return trimmed;
}

base::TDateTime NextDay(base::TDateTime date) {
    return date + 1;
}

// Takes the year from the date's text: 20240315 gives "2024" + "1231", so 31 December 2024.
base::TDateTime YearEnd(base::TDateTime date) {
    return base::YmdToDate(base::DateToYmd(date).substr(0, 4) + "1231");
}

vcl::TLabel* LabelFor(vcl::TForm* form, const char* name, const char* text, int top) {
    return vcl::Place<vcl::TLabel>(form, form, name, 24, top + 4, 64, 18, text);
}

}  // namespace

// Joins the arguments without spaces before it looks for switches, so "-I001" and "-I" "001" mean
// the same. A value runs up to the next dash and therefore cannot contain one. For example "-I001"
// "-d20240131" gives Number "001" and Date "20240131", since the letter's case does not matter.
// Unknown letters are skipped with their values, and a repeated switch overrides the earlier one.
TLoginSwitches ParseLoginSwitches(const std::vector<std::string>& arguments) {
    std::string joined;
    for (const std::string& argument : arguments) joined += argument;
    TLoginSwitches switches;
    std::size_t at = joined.find('-');
    while (at != std::string::npos && at + 1 < joined.size()) {
        const char letter =
            static_cast<char>(std::toupper(static_cast<unsigned char>(joined[at + 1])));
        const std::size_t next = joined.find('-', at + 2);
        // For a bare switch at the very end, at + 2 equals the length; substr accepts that and
        // gives an empty value.
        const std::string value =
            joined.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
        switch (letter) {
            case 'I':
                switches.Number = value;
                break;
            case 'N':
                switches.Name = value;
                break;
            case 'U':
                switches.Operator = value;
                break;
            case 'D':
                switches.Date = value.substr(0, 8);
                break;
            case 'P':
                // The value itself is dropped; only the fact that it was given is kept, and
                // LoginUnattended refuses the login for it.
                switches.PasswordGiven = true;
                break;
            default:
                break;
        }
        at = next;
    }
    return switches;
}

// Prompts and hides the typing only when standard input is a terminal; from a pipe or a file it
// just reads one line. End of input gives an empty password.
std::string ReadPasswordFromStandardInput() {
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::cerr << "口令:" << std::flush;
        // The saved settings must be put back after the read, or the user's shell would be left
        // without echo.
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // The Enter key was not echoed either, so the line is ended here.
        std::cerr << '\n';
    }
    // Input with CR LF line ends leaves the CR on the line, where it would count as part of the
    // password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void SetLoginArguments(std::vector<std::string> arguments) {
    LoginArguments() = std::move(arguments);
}

// An empty function puts the standard-input reader back, so the stored reader can be called
// without a test.
void SetPasswordReader(std::function<std::string()> reader) {
    PasswordReader() = reader ? std::move(reader) : ReadPasswordFromStandardInput;
}

// Sets up the controls and their handlers but does not connect. The caller follows with
// ConnectAndListAccountSets or LoginUnattended, which fill the list of sets.
TFormLogin::TFormLogin(vcl::TComponent* owner, TMainForm* mainForm, bool firstLogin)
    : vcl::TForm(owner),
      mainForm_(mainForm),
      firstLogin_(firstLogin),
      connection_(PayrollProgId, SysIni()) {
    SetName("FormLogin");
    SetCaption("用户注册");
    SetBorderStyle(vcl::bsDialog);
    SetBorderIcons({});
    SetPosition(vcl::poScreenCenter);
    SetHelpContext(10650);
    SetClientWidth(400);
    SetClientHeight(284);
    common::BindToProvider(ClientDataSetLogin, &connection_.Connection(), "ProviderStaticDosk");

    LabelFor(this, "Label5", "中间层在", 16);
    LabelAddress = vcl::Place<vcl::TLabel>(this, this, "LabelAddress", 92, 20, 240, 18, "本地机");
    SpeedButtonSetup =
        vcl::Place<vcl::TSpeedButton>(this, this, "SpeedButtonSetup", 344, 14, 32, 26, "…");
    SpeedButtonSetup->SetHint("设置中间层地址");
    SpeedButtonSetup->SetShowHint(true);
    SpeedButtonSetup->OnClick = [this](vcl::TObject*) { SpeedButtonSetupClick(); };

    LabelFor(this, "Label1", "选择账套", 50);
    ComboBoxZT = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxZT", 92, 50, 284, 24);
    ComboBoxZT->SetStyle(vcl::csDropDownList);
    ComboBoxZT->OnChange = [this](vcl::TObject*) { ComboBoxZTChange(); };
    // Hidden companion of ComboBoxZT: the item at an index is the database name of the set shown
    // at the same index, so both must be filled and cleared together.
    ComboBoxdbName = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxdbName", 0, 0, 10, 24);
    ComboBoxdbName->SetVisible(false);

    LabelFor(this, "Label2", "操作员", 84);
    ComboBoxCZY = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxCZY", 92, 84, 284, 24);
    ComboBoxCZY->SetStyle(vcl::csDropDownList);
    // Another operator makes the earlier password check void, so the next OK checks again and
    // reloads the categories.
    ComboBoxCZY->OnChange = [this](vcl::TObject*) {
        ResetOperatorCheck();
        UpdateOkButton();
        MaskEditPassword->SetFocus();
    };

    LabelFor(this, "Label3", "口令", 118);
    MaskEditPassword = vcl::Place<vcl::TEdit>(this, this, "MaskEditPassword", 92, 118, 284, 24);
    MaskEditPassword->SetPasswordChar('*');
    MaskEditPassword->SetMaxLength(12);
    MaskEditPassword->OnChange = [this](vcl::TObject*) {
        ResetOperatorCheck();
        UpdateOkButton();
    };

    LabelFor(this, "Label4", "工资类别", 152);
    ComboBoxGZLB = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxGZLB", 92, 152, 284, 24);
    ComboBoxGZLB->SetStyle(vcl::csDropDownList);
    ComboBoxGZLB->SetEnabled(false);
    ComboBoxGZLB->OnChange = [this](vcl::TObject*) { ComboBoxGZLBChange(); };

    LabelFor(this, "Label6", "业务日期", 186);
    DateTimePickerYWRQ =
        vcl::Place<vcl::TDateTimePicker>(this, this, "DateTimePickerYWRQ", 92, 186, 150, 24);
    DateTimePickerYWRQ->SetDate(base::Date());

    BitBtnOK = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnOK", 60, 234, 88, 28, "确定(&O)");
    BitBtnOK->SetDefault(true);
    BitBtnOK->SetEnabled(false);
    BitBtnOK->OnClick = [this](vcl::TObject*) { BitBtnOKClick(); };
    BitBtnCancel =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCancel", 156, 234, 88, 28, "取消(&C)");
    BitBtnCancel->SetCancel(true);
    BitBtnCancel->OnClick = [this](vcl::TObject*) { BitBtnCancelClick(); };
    BitBtnHelp = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnHelp", 252, 234, 88, 28, "帮助(&H)");
    BitBtnHelp->OnClick = [](vcl::TObject*) { vcl::Application->HelpContext(10650); };

    TimerReconnect = new vcl::TTimer(this);
    TimerReconnect->SetName("TimerReconnect");
    // Stays off until Connect fails to open the connection.
    TimerReconnect->SetEnabled(false);
    TimerReconnect->SetInterval(ReconnectInterval);
    TimerReconnect->OnTimer = [this](vcl::TObject*) { TimerReconnectTimer(); };
    OnShow = [this](vcl::TObject* sender) { FormShow(sender); };
    DoCreate();
}

TFormLogin::~TFormLogin() = default;

// The text goes to the error file before the message box appears, so it is recorded even while the
// box waits for the user.
void TFormLogin::Refuse(const std::string& text, int kind) {
    win::AppendErrorFile(text, "paydesk 用户注册");
    ShowMessageBox(text, static_cast<TPayMessageKind>(kind));
}

// All queries of the dialog share one dataset, and each call closes the previous result. A
// returned reference therefore shows the rows of the latest query, and callers must take what they
// need before the next call.
data::TClientDataSet& TFormLogin::Select(const std::string& sql) {
    ClientDataSetLogin.Close();
    ClientDataSetLogin.SetData(ClientDataSetLogin.DataRequest(data::Variant(sql)));
    return ClientDataSetLogin;
}

// Opens the server and lists its payroll sets. True means that the list was fetched, even if it is
// empty; the caller keeps the answer in listed_. The lists are rebuilt only after the server has
// answered, so a failure leaves their former contents.
bool TFormLogin::Connect(const std::string& locationText) {
    TimerReconnect->SetEnabled(false);
    location_ = common::ParseServerLocation(LocalOrGiven(locationText));
    if (!location_.Valid) {
        Refuse(NoLocation, pmInformation);
        return false;
    }
    try {
        connection_.SetLocation(location_);
    } catch (const base::EDatabaseError& error) {
        Refuse(error.what(), pmError);
        return false;
    }
    try {
        connection_.Connection().Open();
    } catch (const base::Exception&) {
        Refuse(common::ConnectFailureText(SysIni(), location_.Place()), pmInformation);
        // Only an unreachable server is tried again by the timer. A bad location or a failing
        // database needs someone to change a setting first.
        TimerReconnect->SetEnabled(true);
        return false;
    }
    data::DataPacket sets;
    try {
        multitier::TAppServerProxy& server = connection_.Connection().AppServer();
        // The system database is opened first, because the list of account sets is asked for
        // before a set is chosen. A false answer is thrown so that it ends in the same handler as
        // a failed call.
        if (!server.CallMethod("NewLogin", {"", "TavoSys", "", ""}).AsBoolean())
            throw base::EDatabaseError(NoDatabase);
        sets = data::VariantToPacket(server.CallMethod("GetAccountSets"));
    } catch (const base::Exception&) {
        Refuse(NoDatabase, pmError);
        ClientDataSetLogin.Close();
        connection_.Connection().Close();
        return false;
    }
    // Only the sets that hold payroll, and of those the ones whose number begins with the
    // filter, in the order of their numbers.
    const std::string filter = ReadSysIniString("OPTIONS", "FilterString", "");
    std::vector<const data::PacketRow*> rows;
    for (const data::PacketRow& row : sets.Rows)
        if (base::UpperCase(PacketText(row, sets, "ljxt")).find("GZ") != std::string::npos &&
            base::StartsText(filter, PacketText(row, sets, "zth")))
            rows.push_back(&row);
    // Numbers are compared as text, so "10" comes before "9", while numbers of equal length fall
    // in numeric order. Sets with equal numbers keep the server's order.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const data::PacketRow* a, const data::PacketRow* b) {
                         return PacketText(*a, sets, "zth") < PacketText(*b, sets, "zth");
                     });
    ComboBoxZT->Items().Clear();
    ComboBoxdbName->Items().Clear();
    setNames_.clear();
    // One pass fills the shown captions, the database names and the plain names, so that one index
    // serves all three lists.
    for (const data::PacketRow* row : rows) {
        const std::string name = PacketText(*row, sets, "ztmc");
        ComboBoxZT->Items().Add(PacketText(*row, sets, "zth") + "[" + name + "]");
        ComboBoxdbName->Items().Add(PacketText(*row, sets, "dbName"));
        setNames_.push_back(name);
    }
    ComboBoxZT->SetItemIndex(rows.empty() ? -1 : 0);
    return true;
}

// Shows an empty location or "." as this machine, and records in listed_ whether the sets are
// there, which the timer and FormShow go by.
bool TFormLogin::ConnectAndListAccountSets() {
    const std::string text = common::ConfiguredServerLocation(SysIni());
    LabelAddress->SetCaption(Trimmed(text).empty() || text == "." ? "本地机" : text);
    listed_ = Connect(text);
    return listed_;
}

void TFormLogin::SpeedButtonSetupClick() {
    std::unique_ptr<common::TFormServerSelect, vcl::FreeDeleter> dialog(
        new common::TFormServerSelect(nullptr, connection_.Connection(), SysIni().Path(), true,
                                      [](multitier::TSocketConnection& connection) {
                                          common::ConfigureLink(SysIni(), connection);
                                      }));
    dialog->EditAddress->SetText(common::ConfiguredServerLocation(SysIni()));
    if (dialog->ShowModal() != vcl::mrOk) return;
    // In the VCL, setting a combo box's index from code raises no OnChange, so the handler is
    // called directly to open the preselected set.
    if (ConnectAndListAccountSets()) ComboBoxZTChange();
}

// Tries the server silently: a failed attempt just waits for the next tick, where Connect would
// put up a message box every three seconds. Once the server answers, the trial connection is
// closed and the normal path connects anew, which also switches the timer off.
void TFormLogin::TimerReconnectTimer() {
    if (listed_) return;
    try {
        connection_.Connection().Open();
    } catch (const base::Exception&) {
        return;
    }
    connection_.Connection().Close();
    if (ConnectAndListAccountSets()) ComboBoxZTChange();
}

void TFormLogin::FormShow(vcl::TObject*) {
    if (!listed_) return;
    // On a further login the running session's set is preselected, found by its name. If it is not
    // listed, the first set stays chosen.
    const auto remembered = std::find(setNames_.begin(), setNames_.end(), Session().gvZTMC);
    if (remembered != setNames_.end())
        ComboBoxZT->SetItemIndex(static_cast<int>(remembered - setNames_.begin()));
    ComboBoxZTChange();
    MaskEditPassword->SetFocus();
}

// The category list is locked along with it, because categories are loaded only after an accepted
// password.
void TFormLogin::ResetOperatorCheck() {
    operatorChecked_ = false;
    ComboBoxGZLB->SetEnabled(false);
}

// Blanks alone do not count as a password here.
void TFormLogin::UpdateOkButton() {
    BitBtnOK->SetEnabled(!Trimmed(MaskEditPassword->Text()).empty() &&
                         !Trimmed(ComboBoxCZY->Text()).empty());
}

// Everything that belongs to the former set is cleared before the new one is opened, so that a
// failure leaves no operators or categories of another set to log in with. setOpen_ stays false
// unless OpenChosenSet succeeds, and the OK handler refuses without it.
void TFormLogin::ComboBoxZTChange() {
    setOpen_ = false;
    ResetOperatorCheck();
    ComboBoxCZY->Items().Clear();
    ComboBoxGZLB->Items().Clear();
    categoryCodes_.clear();
    operators_.clear();
    const int index = ComboBoxZT->ItemIndex();
    if (index < 0 || index >= ComboBoxdbName->Items().Count()) return;
    setOpen_ = OpenChosenSet();
}

// Opens the chosen set's database on the server and lists its operators. It expects a valid index
// in ComboBoxZT, which ComboBoxZTChange has checked. On failure the connection is closed, so no
// half-opened set remains.
bool TFormLogin::OpenChosenSet() {
    const std::string database = ComboBoxdbName->Items()[ComboBoxZT->ItemIndex()];
    try {
        multitier::TAppServerProxy& server = connection_.Connection().AppServer();
        if (!server.CallMethod("NewLogin", {"", database, "", ""}).AsBoolean()) {
            Refuse(NotInitialised, pmError);
            connection_.Connection().Close();
            return false;
        }
        const data::DataPacket names = data::VariantToPacket(server.CallMethod("GetOperatorNames"));
        for (const data::PacketRow& row : names.Rows) {
            // An ID that is not a number becomes 0.
            operators_.emplace_back(base::StrToIntDef(PacketText(row, names, "ID"), 0),
                                    PacketText(row, names, "name"));
            ComboBoxCZY->Items().Add(operators_.back().second);
        }
    } catch (const base::Exception&) {
        Refuse(NotLedgerSet, pmInformation);
        connection_.Connection().Close();
        return false;
    }
    ComboBoxCZY->SetItemIndex(operators_.empty() ? -1 : 0);
    UpdateOkButton();
    return true;
}

// Asks the server once for each pair of name and password: an accepted pair is remembered, so a
// second OK after a corrected date does not check it again. A refused pair is not remembered.
bool TFormLogin::CheckOperator(const std::string& name, const std::string& password) {
    if (operatorChecked_ && checkedOperator_ == name && checkedPassword_ == password) return true;
    bool accepted = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            accepted = connection_.Connection()
                           .AppServer()
                           .CallMethod("CheckOperator", {name, password})
                           .AsBoolean();
            break;
        } catch (const std::exception& e) {
            // The server drops a connection that logs no operator in for a while, and one
            // restarted has forgotten the set: the set is opened once more.
            if (attempt > 0 || !common::IsLinkFailure(e) || !ReopenSet()) return false;
        }
    }
    if (!accepted) return false;
    operatorChecked_ = true;
    checkedOperator_ = name;
    checkedPassword_ = password;
    return true;
}

// Gives no message of its own; on false the OK handler reports the refused login.
bool TFormLogin::ReopenSet() {
    const std::string database = ComboBoxdbName->Items()[ComboBoxZT->ItemIndex()];
    try {
        connection_.Connection().Close();
        connection_.Connection().Open();
        return connection_.Connection()
            .AppServer()
            .CallMethod("NewLogin", {"", database, "", ""})
            .AsBoolean();
    } catch (const base::Exception&) {
        return false;
    }
}

// Lists the categories and preselects the preferred one, which is a code in an unattended login
// and a name otherwise, as the options file stores the name. Without a match the first category is
// chosen. A set without categories is refused as not being a payroll set.
bool TFormLogin::LoadCategories(const std::string& preferred) {
    ComboBoxGZLB->Items().Clear();
    categoryCodes_.clear();
    try {
        data::TClientDataSet& rows = Select("select lbdm,lbmc from GZ_Gzlb where gsdm=' '");
        for (rows.First(); !rows.Eof(); rows.Next()) {
            // Codes and names are added in step, so the chosen index finds the code.
            categoryCodes_.push_back(Trimmed(common::FieldText(rows, "lbdm")));
            ComboBoxGZLB->Items().Add(Trimmed(common::FieldText(rows, "lbmc")));
        }
        rows.Close();
    } catch (const base::Exception&) {
        ClientDataSetLogin.Close();
        Refuse(NotPayrollSet, pmInformation);
        return false;
    }
    if (categoryCodes_.empty()) {
        Refuse(NotPayrollSet, pmInformation);
        return false;
    }
    int index = 0;
    for (std::size_t i = 0; i < categoryCodes_.size(); ++i)
        if (unattended_ ? categoryCodes_[i] == preferred
                        : ComboBoxGZLB->Items()[static_cast<int>(i)] == preferred)
            index = static_cast<int>(i);
    ComboBoxGZLB->SetItemIndex(index);
    // An unattended login has its category given, so the list stays locked.
    ComboBoxGZLB->SetEnabled(!unattended_);
    return true;
}

// Another category may be closed up to another day, so the range is worked out again and the date
// is set to that category's first open day, without a warning.
void TFormLogin::ComboBoxGZLBChange() {
    bool moved = false;
    if (operatorChecked_) LoadDateRange(false, moved);
}

// Derives the permitted business dates from the start date and the category's latest jzdate. With
// a start of 20240101 and a latest day of 20240131 the range is 20240201 to 20241231. keepDate
// leaves a date inside the range alone; a date outside is replaced by the first permitted day, and
// dateMoved tells the caller so. False means that no range could be worked out.
bool TFormLogin::LoadDateRange(bool keepDate, bool& dateMoved) {
    dateMoved = false;
    const int index = ComboBoxGZLB->ItemIndex();
    if (index < 0 || index >= static_cast<int>(categoryCodes_.size())) return false;
    const std::string category = base::QuotedStr(categoryCodes_[static_cast<std::size_t>(index)]);
    std::string last;
    int rowCount = 0;
    try {
        data::TClientDataSet& start = Select("select qyrq from GZ_Ztcs");
        if (!start.IsEmpty()) {
            startDate_ = Trimmed(common::FieldText(start, "qyrq"));
            // A start given as year and month is taken as the first of that month: "202401"
            // becomes "20240101".
            if (startDate_.size() == 6) startDate_ += "01";
        }
        start.Close();
        data::TClientDataSet& months =
            Select("select jzdate from GZ_Month where gsdm=' ' and lbdm=" + category +
                   " and  jzdate =(select  Max(jzdate) from GZ_Month where gsdm = ' ' and lbdm = " +
                   category + ")");
        rowCount = months.RecordCount();
        if (rowCount > 0) last = Trimmed(common::FieldText(months, "jzdate"));
        months.Close();
    } catch (const base::Exception&) {
        ClientDataSetLogin.Close();
        Refuse(NotPayrollSet, pmInformation);
        return false;
    }
    // The user's date is read before the limits are lifted. Lifting them, 0 meaning no limit in
    // the VCL, keeps the former category's range from hindering the new date.
    const base::TDateTime chosen = DateTimePickerYWRQ->Date();
    DateTimePickerYWRQ->SetMinDate(0);
    DateTimePickerYWRQ->SetMaxDate(0);
    // A category without month rows gets a message but no limits, and the login may go on.
    if (rowCount == 0) {
        Refuse(NotInitialised, pmInformation);
        if (!keepDate) DateTimePickerYWRQ->SetDate(base::Date());
        return true;
    }
    // Dates in the form yyyymmdd sort as text in calendar order, so a plain comparison picks the
    // later one.
    if (last < startDate_) last = startDate_;
    base::TDateTime lowest;
    base::TDateTime day;
    base::TDateTime highest;
    if (last.empty()) {
        lowest = base::YmdToDate(startDate_);
        highest = YearEnd(NextDay(lowest));
        day = lowest;
    } else {
        const base::TDateTime closed = base::YmdToDate(last);
        // A closed day opens the next; the start day itself is open while it is the only row.
        lowest = last == startDate_ && rowCount == 1 ? closed : NextDay(closed);
        day = lowest;
        // The year is that of the day after the closed one, so that a closed December opens the
        // next year: 20241231 gives 20250101 and an upper limit of 20251231.
        highest = YearEnd(NextDay(closed));
    }
    const bool inside = chosen >= lowest && chosen <= highest;
    // The date is set before the limits, so that it already lies inside them when they take
    // effect.
    DateTimePickerYWRQ->SetDate(keepDate && inside ? chosen : day);
    DateTimePickerYWRQ->SetMinDate(lowest);
    DateTimePickerYWRQ->SetMaxDate(highest);
    dateMoved = keepDate && !inside;
    if (dateMoved)
        Refuse("业务日期必须在" + base::DateToYmd(lowest) + "至" + base::DateToYmd(highest) +
                   "之间，请重新确认业务日期。",
               pmWarning);
    return true;
}

// A count query gives one row even for an empty table, so the field can be read without testing
// for rows. If there are no parameters, the operator and password are cleared and OK is disabled,
// so another attempt has to start with a choice of operator.
bool TFormLogin::ParametersExist() {
    try {
        data::TClientDataSet& rows = Select("select count(*) couGZ from GZ_Ztcs");
        const bool any = rows.FieldByName("couGZ").AsInteger() > 0;
        rows.Close();
        if (any) return true;
    } catch (const base::Exception&) {
        ClientDataSetLogin.Close();
        Refuse(NotPayrollSet, pmInformation);
        return false;
    }
    Refuse(NoParameters, pmInformation);
    BitBtnOK->SetEnabled(false);
    ComboBoxCZY->SetItemIndex(-1);
    MaskEditPassword->SetText("");
    return false;
}

// Runs the login in order: operator, password, categories and dates, parameters, session. The
// dialog closes only if the last step succeeds. Categories and dates are loaded only on the OK
// that first passes the password check, so a second OK keeps what the user has chosen in between.
void TFormLogin::BitBtnOKClick() {
    const std::string name = ComboBoxCZY->Text();
    const auto found = std::find_if(operators_.begin(), operators_.end(),
                                    [&](const auto& op) { return op.second == name; });
    if (!setOpen_ || found == operators_.end()) {
        Refuse(BadOperator, pmError);
        ComboBoxCZY->SetFocus();
        return;
    }
    const std::string password = MaskEditPassword->Text();
    // Must be read before CheckOperator, which sets the flag.
    const bool firstCheck = !operatorChecked_;
    if (!CheckOperator(name, password)) {
        Refuse(common::LoginRefusalText(connection_.Connection().AppServer(), name, BadPassword),
               pmError);
        MaskEditPassword->SetFocus();
        return;
    }
    if (firstCheck) {
        const std::string preferred = unattended_ ? std::string(CommandLineCategory)
                                                  : ReadSysIniString("OPTIONS", "GblGZLB", "-1");
        if (!LoadCategories(preferred)) {
            // Without this reset the next OK would skip the loading that has just failed.
            ResetOperatorCheck();
            return;
        }
        bool moved = false;
        if (!LoadDateRange(true, moved)) {
            ResetOperatorCheck();
            return;
        }
        // The date was changed for the user, who has to confirm it. The operator stays checked, so
        // the next OK goes straight on to the parameters.
        if (moved) return;
    }
    if (!ParametersExist()) return;
    if (!FillSession()) return;
    SetModalResult(vcl::mrOk);
}

bool TFormLogin::SwitchSessionConnection() {
    // The dialog's connection is logged in to the set already: the session takes it over, so
    // that a login checks the operator's password once.
    TDataModuleConnect& connect = TDataModuleConnect::Instance();
    try {
        connect.SetLocation(location_);
        // A connection lost in the meantime cannot be taken over; that case and a failing takeover
        // both end in the message below.
        if (connection_.Connection().Connected()) {
            connect.Connection().TakeOver(connection_.Connection());
            return true;
        }
    } catch (const base::Exception&) {
    }
    Refuse(common::ConnectFailureText(SysIni(), connect.Place()), pmError);
    return false;
}

// Collects the new session in a local copy and assigns it only when the parameters, the rights and
// the connection are all in place. A failure before that returns false and leaves the running
// session's values as they were.
bool TFormLogin::FillSession() {
    const TPaySession& running = Session();
    // What the process keeps from one login to the next: the options of GZsys.ini and the
    // settings of the parameter dialog. Everything of the set comes anew.
    TPaySession s;
    s.gvMSSQL = running.gvMSSQL;
    s.gvDTitle = running.gvDTitle;
    s.gvShowTF = running.gvShowTF;
    s.GszBGImageFileName = running.GszBGImageFileName;
    s.GblAutoSaveDesk = running.GblAutoSaveDesk;
    s.GblRWJSTS = running.GblRWJSTS;
    s.GblYJJSTS = running.GblYJJSTS;
    s.hasSeparater = running.hasSeparater;

    const std::string name = ComboBoxCZY->Text();
    const int setIndex = ComboBoxZT->ItemIndex();
    const std::size_t category = static_cast<std::size_t>(ComboBoxGZLB->ItemIndex());
    s.gvZTMC = base::GbkLeft(setNames_[static_cast<std::size_t>(setIndex)], 50);
    s.gvDbName = ComboBoxdbName->Items()[setIndex];
    s.gvYWRQ = base::DateToYmd(DateTimePickerYWRQ->Date());
    s.gvQYRQ = startDate_;
    s.gvLBDM = categoryCodes_.at(category);
    s.gvLBMC = ComboBoxGZLB->Items()[static_cast<int>(category)];
    const auto found = std::find_if(operators_.begin(), operators_.end(),
                                    [&](const auto& op) { return op.second == name; });
    s.gvCZY.ID = found->first;
    s.gvCZY.Name = name;

    // The loading routines query through the dialog's own connection, because the session's
    // connection is not switched until they have succeeded.
    const TSelect select = [this](const std::string& sql) -> data::TClientDataSet& {
        return Select(sql);
    };
    std::string failure;
    bool loaded = LoadSessionParameters(s, select, failure);
    if (loaded) {
        try {
            ApplyOperatorRights(s, s.gvCZY.ID, select);
            data::TClientDataSet& company =
                Select("Select gsmc from PubGszl where (gsdm=" + base::QuotedStr(s.gvGSDM) + ")");
            s.CompanyName = company.IsEmpty() ? std::string() : common::FieldText(company, "gsmc");
            company.Close();
        } catch (const base::Exception& e) {
            failure = e.Message();
            loaded = false;
        }
    }
    if (!loaded) {
        ClientDataSetLogin.Close();
        Refuse("读取账套参数出错，不能注册：" + failure, pmError);
        return false;
    }
    // The last step that can refuse the login; it comes after the queries above because they still
    // need the dialog's connection.
    if (!SwitchSessionConnection()) return false;

    Session() = s;
    common::GLParams().BusinessDate = s.gvYWRQ;
    try {
        common::LoadOperatorAndParameters(false);
    } catch (const base::Exception&) {
        // The general-ledger forms run on the values they had; the routine told the user.
    }
    if (!s.gvDbName.empty())
        common::GszGridLayoutFile = common::AccountSetGridLayoutFile(s.gvDbName);
    if (mainForm_) {
        // Windows opened under the former session are closed. The desk may stay, as its shortcuts
        // look up the menu at each click.
        mainForm_->ShowSessionPanels();
        mainForm_->CloseChildrenButDesk();
        if (TFormDesk* desk = mainForm_->Desk(); desk && s.GblAutoSaveDesk) {
            // The arrangement is stored under the operator's name, so the desk must be pointed at
            // the new operator before it is restored.
            desk->PointStorageAt(s.gvCZY.Name);
            desk->RestoreArrangement();
        }
        ShowFunctionGroup(*mainForm_, 'L');
        UpdateMenusForFunctionGroup(*mainForm_, 'J', !s.gvJTZT);
        UpdateGroupReportMenus(*mainForm_);
    }
    try {
        common::SendServerNotice(common::NoticeText('@', s.gvCZY.Name, "工资系统<" + s.gvZTMC));
    } catch (const base::Exception&) {
        // The notice is for the server's window only.
    }
    return true;
}

// The session has not been touched at this point, so cancelling a further login leaves the running
// one in force.
void TFormLogin::BitBtnCancelClick() {
    if (firstLogin_) connection_.Connection().Close();
    SetModalResult(vcl::mrCancel);
}

// Puts the switches into the dialog's controls and then runs the OK handler, so the same checks
// apply as for a user. The set, the operator and the date must each be valid; the first that is
// not ends the login with a message and false.
bool TFormLogin::LoginUnattended(const TLoginSwitches& switches, const std::string& password) {
    unattended_ = true;
    if (switches.PasswordGiven) {
        Refuse(PasswordSwitch, pmError);
        return false;
    }
    base::TRegistry registry;
    registry.SetRootKey(base::HKEY_CURRENT_USER);
    // The server's place comes from the registry here, not from the options file that the dialog
    // reads.
    if (!registry.OpenKey("\\SOFTWARE\\TAVO\\LOGIN", false)) {
        Refuse(NoRegistry, pmInformation);
        return false;
    }
    const std::string place = registry.ValueExists("SrvHost") ? registry.ReadString("SrvHost") : "";
    if (Trimmed(place).empty()) {
        Refuse(NoLocation, pmInformation);
        return false;
    }
    LabelAddress->SetCaption(place);
    listed_ = Connect(place);
    if (!listed_) return false;
    int index = -1;
    // Number and name must both fit, as the listed caption is compared whole: number 001 and name
    // ABC look for "001[ABC]".
    for (int i = 0; i < ComboBoxZT->Items().Count(); ++i)
        if (ComboBoxZT->Items()[i] == switches.Number + "[" + switches.Name + "]") index = i;
    if (index < 0) {
        Refuse(NotPayrollSet, pmInformation);
        return false;
    }
    ComboBoxZT->SetItemIndex(index);
    ComboBoxZTChange();
    if (!setOpen_) return false;
    const int operatorIndex = ComboBoxCZY->Items().IndexOf(switches.Operator);
    if (operatorIndex < 0) {
        Refuse(BadOperator, pmError);
        return false;
    }
    ComboBoxCZY->SetItemIndex(operatorIndex);
    MaskEditPassword->SetText(password);
    // Checked before the conversion, which needs a real calendar date.
    if (!base::IsValidYmd(switches.Date)) {
        Refuse("业务日期" + switches.Date + "不是有效的日期(yyyymmdd)。", pmError);
        return false;
    }
    DateTimePickerYWRQ->SetMinDate(0);
    DateTimePickerYWRQ->SetMaxDate(0);
    DateTimePickerYWRQ->SetDate(base::YmdToDate(switches.Date));
    BitBtnOKClick();
    // A date outside the category's range also fails here: the OK handler moves it and returns
    // without closing the dialog, and nobody is there to confirm.
    return ModalResult() == vcl::mrOk;
}

// Shows the login and answers whether a session was set up. The command line counts only for the
// program's first login; a later one goes straight to the dialog. If the unattended attempt fails,
// the user gets a new dialog instead.
bool OpenLogin(TMainForm* mainForm, bool firstLogin) {
    std::unique_ptr<TFormLogin, vcl::FreeDeleter> login(
        new TFormLogin(nullptr, mainForm, firstLogin));
    const TLoginSwitches switches = ParseLoginSwitches(LoginArguments());
    if (firstLogin && switches.Any()) {
        // With a password on the command line the reader is not called, so nobody is prompted for
        // a login that will be refused anyway.
        if (login->LoginUnattended(switches, switches.PasswordGiven ? "" : PasswordReader()()))
            return true;
        // The dialog starts afresh.
        login.reset(new TFormLogin(nullptr, mainForm, firstLogin));
    }
    // The answer is not needed: the dialog opens even without a server, so that the user can set
    // the location or the timer can reach it later.
    login->ConnectAndListAccountSets();
    const bool ok = login->ShowModal() == vcl::mrOk;
    // Giving up the first login ends the program, as there is no session to go back to.
    if (!ok && firstLogin && mainForm) mainForm->TerminateApplication();
    return ok;
}

}  // namespace paydesk
