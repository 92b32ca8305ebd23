/*
 * Runs the login dialog, from reaching the server to a filled session. The constructor connects
 * and lists the account sets; showing the dialog or choosing a set opens that set and fetches its
 * operators; the OK button checks operator, password, business date and parameter table in that
 * order. All this runs on the dialog's own connection, which the session takes over only when the
 * checks have passed, and FillSession then loads options, rights and menus. listed_ tells whether
 * the sets were fetched, setOpen_ whether the chosen one was opened.
 */
#include "assetdesk/shell/formlogin.h"

#include <algorithm>
#include <filesystem>

#include "assetdesk/codes/formmainoption.h"
#include "assetdesk/session/assetsetparameters.h"
#include "assetdesk/shell/formdesk.h"
#include "assetdesk/session/functionrights.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/shell/menupasses.h"
#include "assetdesk/session/operationlog.h"
#include "common/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sysoptions.h"
#include "assetdesk/vouchers/assetvoucherprofile.h"
#include "common/controls/gridlayout.h"
#include "common/session/datamodulepubvexo.h"
#include "common/formserverselect.h"
#include "common/session/linksecurity.h"
#include "common/session/linkfailure.h"
#include "common/session/gllookup.h"
#include "common/session/loginrefusal.h"
#include "common/session/serverlocation.h"
#include "common/session/glparams.h"
#include "platform/base/clock.h"
#include "platform/base/conversions.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/data/packet.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace assetdesk {

namespace {

constexpr const char* NoLocation = "没有中间层所在计算机名称或地址,请点击右上角按钮设置中间层位置.";
constexpr const char* NoDatabase =
    "无法与数据库服务器建立连接，请使用系统管理工具自动配置数据库连接后重试。";
constexpr const char* NotInitialised = "固定资产账套参数未初始化，请进入后立即重新设定账套参数。";
constexpr const char* NotAssetSet = "本账套不是固定资产账套,请重新选择或建立固定资产账套";
constexpr const char* AdministratorName = "系统管理员";
constexpr int MaxRecentOperators = 10;
// How often the login tries a server it could not reach, in milliseconds.
constexpr unsigned ReconnectInterval = 3000;

void Error(const std::string& text) {
    vcl::MessageDlg(text, vcl::mtError, {vcl::mbOK}, 0);
}
void Warning(const std::string& text) {
    vcl::MessageDlg(text, vcl::mtWarning, {vcl::mbOK}, 0);
}
void Information(const std::string& text) {
    vcl::MessageDlg(text, vcl::mtInformation, {vcl::mbOK}, 0);
}

using base::Trimmed;

// The label sits 4 below the top of its row to line up with the text in the box: row 16 puts it at
// 20, the top given to LabelAddress.
vcl::TLabel* LabelFor(vcl::TForm* form, const char* name, const char* text, int top) {
    return vcl::Place<vcl::TLabel>(form, form, name, 24, top + 4, 64, 18, text);
}

// Finds the column by name without regard to case. A null value and a column the packet lacks both
// come back as empty text, so callers cannot tell them apart.
std::string PacketText(const data::PacketRow& row, const data::DataPacket& packet,
                       const char* column) {
    for (std::size_t i = 0; i < packet.Fields.size(); ++i)
        if (base::SameText(packet.Fields[i].Name, column))
            return row.Values[i].IsNull() ? std::string() : Trimmed(row.Values[i].AsString());
    return {};
}

// Whether the server says it has its database settings; a server that cannot tell (an older
// one) counts as configured.
bool ServerConfigured(multitier::TAppServerProxy& server) {
    try {
        return server.CallMethod("IsConfigured").AsBoolean();
    } catch (const base::Exception&) {
        return true;
    }
}

// What the login says when the server could not list the account sets.
std::string NoDatabaseText(const std::exception& e) {
    if (common::IsLinkFailure(e)) return common::LinkLostText;
    // ConnectAndListAccountSets throws this text itself, and it is recognised by its wording; any
    // other error that is not a link failure is told as the general database message.
    if (e.what() == std::string(common::ServerNotConfiguredText)) return e.what();
    return NoDatabase;
}

}  // namespace

// Expects the rows of DBCC SQLPERF(LOGSPACE), whose third column is the percentage of the log in
// use, hence the access by position. A log at 65 percent is not yet reported, one at 65.1 is. A
// database that is not in the rows gives false.
bool LogSpaceNearlyFull(data::TDataSet& rows, const std::string& database) {
    for (rows.First(); !rows.Eof(); rows.Next())
        if (base::SameText(common::FieldText(rows, "Database Name"), database))
            return rows.Fields()[2]->AsFloat() > 65;
    return false;
}

// Builds the controls, then connects and lists the sets before the dialog is shown, so messages
// about the server can appear ahead of it. A failure there does not stop the construction: listed_
// stays false and the dialog opens with no sets, from where the location can be changed.
TFormLogin::TFormLogin(vcl::TComponent* owner, TMainForm* mainForm)
    : vcl::TForm(owner),
      mainForm_(mainForm),
      connection_(std::make_unique<multitier::TSocketConnection>()) {
    SetName("FormLogin");
    SetCaption("用户注册");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(400);
    SetClientHeight(250);
    connection_->SetServerName(AssetProgId);
    // The dataset asks through the dialog's connection, so the checks of the date and the
    // parameters read the set just opened there while the session's own connection is still
    // untouched.
    common::BindToProvider(ClientDataSetlogin, connection_.get(), "ProviderStaticDosk");

    LabelFor(this, "LabelServer", "中间层在", 16);
    LabelAddress = vcl::Place<vcl::TLabel>(this, this, "LabelAddress", 92, 20, 240, 18);
    SpeedButtonSetup =
        vcl::Place<vcl::TSpeedButton>(this, this, "SpeedButtonSetup", 344, 14, 32, 26, "…");
    SpeedButtonSetup->SetHint("设置中间层地址");
    SpeedButtonSetup->SetShowHint(true);
    SpeedButtonSetup->OnClick = [this](vcl::TObject*) { SpeedButtonSetupClick(); };

    LabelFor(this, "LabelZT", "账套", 50);
    ComboBoxZTHMC = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxZTHMC", 92, 50, 284, 24);
    ComboBoxZTHMC->SetStyle(vcl::csDropDownList);
    ComboBoxZTHMC->OnChange = [this](vcl::TObject*) { ComboBoxZTChange(); };

    LabelFor(this, "LabelCZY", "操作员", 84);
    ComboBoxCZY = vcl::Place<vcl::TComboBox>(this, this, "ComboBoxCZY", 92, 84, 284, 24);
    ComboBoxCZY->SetText(AdministratorName);

    LabelFor(this, "LabelPassword", "口令", 118);
    MaskEditPassword = vcl::Place<vcl::TEdit>(this, this, "MaskEditPassword", 92, 118, 284, 24);
    MaskEditPassword->SetPasswordChar('*');
    MaskEditPassword->SetMaxLength(12);
    MaskEditPassword->OnChange = [this](vcl::TObject*) { UpdateOkButton(); };

    LabelFor(this, "LabelYWRQ", "业务日期", 152);
    DateTimePickerYWRQ =
        vcl::Place<vcl::TDateTimePicker>(this, this, "DateTimePickerYWRQ", 92, 152, 150, 24);
    DateTimePickerYWRQ->SetDate(base::Date());

    BitBtnOK = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnOK", 60, 200, 88, 28, "确定(&O)");
    BitBtnOK->SetDefault(true);
    // Stays off until UpdateOkButton finds both a password and an operator.
    BitBtnOK->SetEnabled(false);
    BitBtnOK->OnClick = [this](vcl::TObject*) { BitBtnOKClick(); };
    BitBtnCancel =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCancel", 156, 200, 88, 28, "取消(&C)");
    BitBtnCancel->SetCancel(true);
    BitBtnCancel->SetModalResult(vcl::mrCancel);
    BitBtnHelp = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnHelp", 252, 200, 88, 28, "帮助(&H)");
    BitBtnHelp->OnClick = [](vcl::TObject*) { vcl::Application->HelpContext(10650); };

    FormStorageLogin = new vcl::TFormStorage(this);
    FormStorageLogin->SetName("FormStorageLogin");
    FormStorageLogin->SetOptions({});
    // These paths use the component names given to Place above; renaming a control means changing
    // its path here as well.
    FormStorageLogin->StoredProps() = {"ComboBoxZTHMC.Text", "ComboBoxCZY.Items",
                                       "ComboBoxCZY.Text"};
    TimerReconnect = new vcl::TTimer(this);
    TimerReconnect->SetName("TimerReconnect");
    TimerReconnect->SetEnabled(false);
    TimerReconnect->SetInterval(ReconnectInterval);
    TimerReconnect->OnTimer = [this](vcl::TObject*) { TimerReconnectTimer(); };
    OnShow = [this](vcl::TObject* sender) { FormShow(sender); };
    Session().GszLoginMode = "Y";
    listed_ = ConnectAndListAccountSets();
    DoCreate();
}

TFormLogin::~TFormLogin() = default;

std::vector<std::string> TFormLogin::RecentOperators() const {
    std::vector<std::string> names;
    for (int i = 0; i < ComboBoxCZY->Items().Count(); ++i)
        names.push_back(ComboBoxCZY->Items().Strings(i));
    return names;
}

// Returns true once the server has answered with its sets, even if there are none, and otherwise
// false after a message. Only a connection that cannot be opened starts the timer; a bad location,
// a refused link setting or a server without its database waits for the user to act.
bool TFormLogin::ConnectAndListAccountSets() {
    const std::string text = common::ConfiguredServerLocation(SysOptions());
    // Stopped before any message can appear, since a tick behind an open message box would start
    // this work again.
    TimerReconnect->SetEnabled(false);
    LabelAddress->SetCaption(text);
    location_ = common::ParseServerLocation(text);
    if (!location_.Valid) {
        Warning(NoLocation);
        return false;
    }
    connection_->Close();
    connection_->SetAddress(location_.Address);
    connection_->SetHost(location_.Host);
    connection_->SetPort(location_.Port);
    try {
        common::ConfigureLink(SysOptions(), *connection_);
    } catch (const base::EDatabaseError& error) {
        Error(error.what());
        return false;
    }
    try {
        connection_->Open();
    } catch (const base::Exception&) {
        Error(common::ConnectFailureText(SysOptions(), location_.Place()));
        // Started only after the message has been closed, for the same reason.
        TimerReconnect->SetEnabled(true);
        return false;
    }
    data::DataPacket sets;
    try {
        multitier::TAppServerProxy& server = connection_->AppServer();
        // The account sets are asked for under a login to TavoSys; OpenChosenSet later repeats
        // NewLogin on the same connection with the database of the chosen set.
        if (!server.CallMethod("NewLogin", {dbServer_, "TavoSys", "", ""}).AsBoolean())
            throw base::EDatabaseError(ServerConfigured(server) ? NoDatabase
                                                                : common::ServerNotConfiguredText);
        // The call writes its answers back into this vector, which is why it is a variable. The
        // first one replaces dbServer_ and is what later logins pass to the server.
        std::vector<data::Variant> info{data::Variant(), data::Variant(), data::Variant()};
        if (!server.CallMethod("getdatainfo", info).AsBoolean())
            throw base::EDatabaseError(NoDatabase);
        dbServer_ = info[0].IsNull() ? std::string() : info[0].AsString();
        sets = data::VariantToPacket(server.CallMethod("GetAccountSets"));
    } catch (const std::exception& e) {
        Error(NoDatabaseText(e));
        connection_->Close();
        return false;
    }
    const std::string filter = ReadSysIniString("OPTIONS", "GszZTHFilter", "");
    // Pointers into sets, valid only as long as that packet lives in this method.
    std::vector<const data::PacketRow*> rows;
    // The filter is a prefix of the set's number: "01" keeps "01" and "012" and drops "10".
    for (const data::PacketRow& row : sets.Rows)
        if (base::StartsText(filter, PacketText(row, sets, "zth"))) rows.push_back(&row);
    // A filter that matches nothing is ignored, so that it cannot leave the user without a set to
    // choose.
    if (rows.empty())
        for (const data::PacketRow& row : sets.Rows) rows.push_back(&row);
    // The box's items, setNames_ and dbNames_ run in parallel: one index selects the same set in
    // all three. They are replaced only here, after every server call has succeeded, so a failed
    // attempt leaves the previous list whole.
    ComboBoxZTHMC->Items().Clear();
    setNames_.clear();
    dbNames_.clear();
    for (const data::PacketRow* row : rows) {
        const std::string name = PacketText(*row, sets, "ztmc");
        ComboBoxZTHMC->Items().Add(PacketText(*row, sets, "zth") + "[" + name + "]");
        setNames_.push_back(name);
        dbNames_.push_back(PacketText(*row, sets, "dbName"));
    }
    // Selects an entry without opening its set; FormShow or the caller does that through
    // ComboBoxZTChange.
    ComboBoxZTHMC->SetItemIndex(rows.empty() ? -1 : 0);
    return true;
}

void TFormLogin::SpeedButtonSetupClick() {
    std::unique_ptr<common::TFormServerSelect, vcl::FreeDeleter> dialog(
        new common::TFormServerSelect(nullptr, *connection_, SysIniFile(), true,
                                      [](multitier::TSocketConnection& c) { common::ConfigureLink(SysOptions(), c); }));
    dialog->EditAddress->SetText(LabelAddress->Caption());
    if (dialog->ShowModal() != vcl::mrOk) return;
    // The location is read again from the options, not taken from the dialog.
    listed_ = ConnectAndListAccountSets();
    if (listed_) ComboBoxZTChange();
}

// Tries the server quietly every 3000 milliseconds. The bare Open comes first because
// ConnectAndListAccountSets reports each failure in a message box, which would come up at every
// tick while the server is down. Once the server answers, the full listing runs and also stops the
// timer.
void TFormLogin::TimerReconnectTimer() {
    if (listed_) return;
    try {
        connection_->Open();
    } catch (const base::Exception&) {
        return;
    }
    connection_->Close();
    listed_ = ConnectAndListAccountSets();
    if (listed_) ComboBoxZTChange();
}

// Puts the session's business date and account set back at a re-login. At the first login the date
// is still empty, so the picker keeps today's date from the constructor.
void TFormLogin::FormShow(vcl::TObject*) {
    const TAssetSession& s = Session();
    if (!s.GszBusinessDate.empty()) {
        const base::TDateTime date = base::YmdToDate(s.GszBusinessDate);
        DateTimePickerYWRQ->SetMinDate(0);
        DateTimePickerYWRQ->SetMaxDate(0);
        DateTimePickerYWRQ->SetDate(date);
    }
    if (!listed_) return;
    // A re-login starts on the session's set; the first one on the set chosen last time,
    // which the form storage has put back, or the first listed.
    const auto remembered = std::find(setNames_.begin(), setNames_.end(), s.GszAccountSetName);
    if (remembered != setNames_.end())
        ComboBoxZTHMC->SetItemIndex(static_cast<int>(remembered - setNames_.begin()));
    if (ComboBoxZTHMC->ItemIndex() < 0 && !setNames_.empty()) ComboBoxZTHMC->SetItemIndex(0);
    ComboBoxZTChange();
    MaskEditPassword->SetFocus();
}

// Opens the selected set. setOpen_ is cleared first, so that a failure or a missing selection
// cannot leave the state of the set chosen before.
void TFormLogin::ComboBoxZTChange() {
    setOpen_ = false;
    const int index = ComboBoxZTHMC->ItemIndex();
    // Covers both no selection (-1) and an empty list.
    if (index < 0 || index >= static_cast<int>(dbNames_.size())) return;
    dbName_ = dbNames_[index];
    setOpen_ = OpenChosenSet();
}

// Logs the connection in to dbName_ and fetches the operators that BitBtnOKClick looks the entered
// name up in. Every failure is reported here and closes the connection, so callers only need the
// result.
bool TFormLogin::OpenChosenSet() {
    try {
        multitier::TAppServerProxy& server = connection_->AppServer();
        if (!server.CallMethod("NewLogin", {dbServer_, dbName_, "", ""}).AsBoolean()) {
            Error(NotInitialised);
            connection_->Close();
            return false;
        }
        const data::DataPacket names = data::VariantToPacket(server.CallMethod("GetOperatorNames"));
        // Cleared only after the server's answer has been decoded; an error before this point
        // leaves the earlier list standing.
        operators_.clear();
        // An ID that is no number becomes 0.
        for (const data::PacketRow& row : names.Rows)
            operators_.emplace_back(base::StrToIntDef(PacketText(row, names, "ID"), 0),
                                    PacketText(row, names, "name"));
        return true;
    } catch (const std::exception& e) {
        Error(common::IsLinkFailure(e) ? common::FailureText(e, location_.Place())
                                       : "本账套不是合法的账务账套,请重新选择或建立帐务账套");
        connection_->Close();
        return false;
    }
}

// The server decides on the password. Link errors are not caught here, because BitBtnOKClick
// treats them differently from a refusal.
bool TFormLogin::CheckOperator(const std::string& name, const std::string& password) {
    return connection_->AppServer().CallMethod("CheckOperator", {name, password}).AsBoolean();
}

void TFormLogin::UpdateOkButton() {
    // Both texts are trimmed, so blanks alone do not enable the button.
    BitBtnOK->SetEnabled(!Trimmed(MaskEditPassword->Text()).empty() &&
                         !Trimmed(ComboBoxCZY->Text()).empty());
}

// Returns false when the set has no readable FA_RQ, and when the chosen date had to be moved. A
// missing or invalid day returns true after a message, which lets the user in to set the
// parameters; the picker then has no limits.
bool TFormLogin::CheckBusinessDate() {
    ClientDataSetlogin.Close();
    try {
        ClientDataSetlogin.SetData(ClientDataSetlogin.DataRequest(data::Variant(
            "select * from FA_RQ where gsdm=" + base::QuotedStr(Session().Oracle() ? "_" : " "))));
    } catch (const base::Exception&) {
        Warning(NotAssetSet);
        return false;
    }
    const std::string day = ClientDataSetlogin.IsEmpty()
                                ? std::string()
                                : Trimmed(common::FieldText(ClientDataSetlogin, "RQ"));
    ClientDataSetlogin.Close();
    // Lifts the limits left by an earlier attempt, possibly for another set with another open
    // month, before a new date and range are set.
    DateTimePickerYWRQ->SetMinDate(0);
    DateTimePickerYWRQ->SetMaxDate(0);
    if (!base::IsValidYmd(day)) {
        Information(NotInitialised);
        return true;
    }
    // The business date lies in the open month of the fixed-asset books, not before its day.
    const base::TDateTime first = base::YmdToDate(day);
    // The last day is joined on as text: day "20240215" gives "202402" and 29, so "20240229". A
    // month has 28 to 31 days, so the number has two digits and needs no padding.
    const base::TDateTime last =
        base::YmdToDate(day.substr(0, 6) + std::to_string(base::DaysInMonth(first)));
    const base::TDateTime chosen = DateTimePickerYWRQ->Date();
    const bool inside = chosen >= first && chosen <= last;
    // The date moves before the limits are set, so that it already lies inside them. With a range
    // of 20240215 to 20240229, a chosen 20240210 becomes 20240215 and the login stops, so that the
    // user confirms the new date with another click.
    if (!inside) DateTimePickerYWRQ->SetDate(first);
    DateTimePickerYWRQ->SetMinDate(first);
    DateTimePickerYWRQ->SetMaxDate(last);
    if (!inside)
        Warning("业务日期必须在" + base::DateToYmd(first) + "至" + base::DateToYmd(last) +
                "之间，请重新确认业务日期。");
    return inside;
}

bool TFormLogin::SwitchSessionConnection() {
    // The dialog's connection is logged in to the set already: the session takes it over, so
    // that a login checks the operator's password once.
    TDataModuleConnect& connect = TDataModuleConnect::Instance();
    // A dialog connection that is no longer open and an exception while taking it over both end in
    // the message below.
    try {
        connect.SetLocation(location_);
        if (connection_->Connected()) {
            connect.Connection().TakeOver(*connection_);
            return true;
        }
    } catch (const base::Exception&) {
    }
    Error(common::ConnectFailureText(SysOptions(), connect.Place()));
    return false;
}

// Takes the login through its checks; each failure reports itself and returns without a modal
// result, which keeps the dialog open for another try. The session's operator and account set are
// written only at the end.
void TFormLogin::BitBtnOKClick() {
    const std::string name = ComboBoxCZY->Text();
    // A set whose opening failed (the server was down or restarting) is opened again without
    // being chosen again.
    if (!setOpen_ && ComboBoxZTHMC->ItemIndex() >= 0) setOpen_ = OpenChosenSet();
    if (!setOpen_) return;
    auto found = std::find_if(operators_.begin(), operators_.end(),
                              [&](const auto& op) { return op.second == name; });
    if (found == operators_.end()) {
        Error("非法操作员!");
        ComboBoxCZY->SetFocus();
        return;
    }
    const std::string password = MaskEditPassword->Text();
    bool accepted = false;
    try {
        accepted = CheckOperator(name, password);
    } catch (const std::exception& first) {
        // Only a link failure earns a second attempt; any other error is reported at once.
        if (!common::IsLinkFailure(first)) {
            Error(common::FailureText(first, location_.Place()));
            return;
        }
        // A server restarted since the set was opened has forgotten it: open it once more.
        if (!OpenChosenSet()) return;
        try {
            accepted = CheckOperator(name, password);
        } catch (const std::exception& e) {
            Error(common::FailureText(e, location_.Place()));
            return;
        }
    }
    if (!accepted) {
        Error(common::LoginRefusalText(connection_->AppServer(), name, "密码错误,请重新输入密码!"));
        MaskEditPassword->SetFocus();
        return;
    }
    if (!CheckBusinessDate()) return;
    ClientDataSetlogin.Close();
    try {
        // The rows are not used: the query only proves that the set has this table, and the
        // dataset is closed again straight away.
        ClientDataSetlogin.SetData(
            ClientDataSetlogin.DataRequest(data::Variant("select * from FA_ZTCS")));
        ClientDataSetlogin.Close();
    } catch (const base::Exception&) {
        Information(NotAssetSet);
        return;
    }
    // Must come before FillSession, whose queries go through the shared data module and so over
    // the session's connection.
    if (!SwitchSessionConnection()) return;
    Session().GOperator.ID = found->first;
    FillSession();
}

// Carries the accepted login into the session and the main window, then closes the dialog. The log
// space, the general-ledger parameters and the server's notice may fail without stopping it; the
// asset set's parameters may not.
void TFormLogin::FillSession() {
    TAssetSession& s = Session();
    const std::string name = ComboBoxCZY->Text();
    const int index = ComboBoxZTHMC->ItemIndex();
    s.GszLoginMode.clear();
    // The index is in range, because setOpen_ becomes true only for a selected entry.
    s.GszAccountSetName = base::GbkLeft(setNames_[index], 50);
    s.GszBusinessDate = base::DateToYmd(DateTimePickerYWRQ->Date());
    s.GOperator.Name = base::GbkLeft(name, 10);
    s.GszDbName = Trimmed(dbName_);
    s.GszDbServer = dbServer_;
    common::TDataModuleDataPubVexo& pub = common::TDataModuleDataPubVexo::Instance();
    data::TClientDataSet& group =
        pub.Query("select groupID from GL_Czy where ID=" + std::to_string(s.GOperator.ID));
    // An operator without a row gets group 0.
    s.GOperator.GroupID = group.IsEmpty() ? 0 : group.FieldByName("groupID").AsInteger();
    group.Close();

    try {
        if (LogSpaceNearlyFull(pub.Query("DBCC SQLPERF(LOGSPACE)"), s.GszDbName)) {
            Warning("当前操作数据库操作日志已快满，请系统管理员备份并删除操作日志。");
            ComboBoxZTHMC->SetFocus();
        }
    } catch (const base::Exception&) {
        // A server that cannot tell its log space lets the login go on.
    }
    pub.ClientDataSetPub.Close();

    LoadSysOptions();
    // Set ahead of LoadOperatorAndParameters, so the date is in place even if that call fails.
    common::GLParams().BusinessDate = s.GszBusinessDate;
    try {
        common::LoadOperatorAndParameters(s.Oracle());
    } catch (const base::Exception&) {
        // The general-ledger forms run on the values they had.
    }
    std::string failure;
    const bool loaded = LoadAssetSetParameters(failure);
    // The panels are refreshed even if the parameters could not be loaded. In that case the method
    // returns below without a modal result and the dialog stays open.
    if (mainForm_) mainForm_->ShowSessionPanels();
    if (!loaded) {
        Error("读取账套参数出错，不能注册：" + failure);
        return;
    }
    if (mainForm_)
        mainForm_->SetCompanyPanel(
            common::LookupValue("PubGszl", "gsdm", s.GszCompanyCode, "gsmc"));
    LoadOperatorRights();
    InstallAssetVoucherProfile();
    if (mainForm_) {
        // Counts down because a child that closes may leave the list, which would shift the ones
        // after it. The desk is passed over, so a re-login closes the other windows and keeps it.
        for (int i = mainForm_->MDIChildCount() - 1; i >= 0; --i)
            if (mainForm_->MDIChildren(i) != mainForm_->Desk()) mainForm_->MDIChildren(i)->Close();
        if (TFormDesk* desk = mainForm_->Desk(); desk && s.GblAutoSaveDesk) {
            // The storage is switched to this operator before the arrangement is restored from it.
            desk->PointStorageAt(s.GOperator.Name);
            desk->RestoreArrangement();
        }
        mainForm_->ApplyDatabaseKindMenus();
        ApplyMenuMode(*mainForm_, 'J', !s.GblGroupSet);
        ApplyAccountingKindMenus(*mainForm_);
    }
    try {
        common::SendServerNotice(SignOnText());
    } catch (const base::Exception&) {
        // The notice is for the server's window only.
    }
    if (!s.GszDbName.empty()) {
        s.GszGridLayoutFile = common::AccountSetGridLayoutFile(s.GszDbName);
        // The shared grid code has its own copy of the file name, which must follow the session's
        // when the set changes.
        common::GszGridLayoutFile = s.GszGridLayoutFile;
    }
    // The set's option of saving the grids' layouts, which the grids read.
    common::GblAutoSaveGridFormat = s.GblAutoSaveGridFormat;

    // The recent operators, the newest first; the form storage keeps them when the dialog
    // closes.
    std::vector<std::string> recent = RecentOperators();
    if (recent.empty()) recent.push_back(AdministratorName);
    // Only a name not yet listed goes to the front; one already listed keeps its place. An
    // eleventh name makes the list 11 long, and the cut to 10 then drops the last.
    if (std::find(recent.begin(), recent.end(), name) == recent.end())
        recent.insert(recent.begin(), name);
    if (recent.size() > MaxRecentOperators) recent.resize(MaxRecentOperators);
    ComboBoxCZY->Items().Assign(recent);
    // Set after the items have been replaced, so that the text left for the form storage is the
    // operator who just logged in.
    ComboBoxCZY->SetText(name);
    if (mainForm_) mainForm_->StatusMain->Panels()[1]->SetText(s.GszBusinessDate);
    // Comes last: this result is what ends the modal dialog, and the returns above it leave the
    // dialog open.
    SetModalResult(vcl::mrOk);
}

vcl::TModalResult ShowLoginDialog(TMainForm* mainForm, const std::string& mode) {
    std::unique_ptr<TFormLogin, vcl::FreeDeleter> login(new TFormLogin(nullptr, mainForm));
    // Set after the construction, because the constructor writes "Y" itself and would overwrite
    // the caller's mode.
    Session().GszLoginMode = mode;
    const vcl::TModalResult result = login->ShowModal();
    // Giving up the first login ends the program, while giving up one started in another mode
    // leaves it running.
    if (result != vcl::mrOk && Session().GszLoginMode == "Y" && mainForm)
        mainForm->TerminateApplication();
    if (result == vcl::mrOk && mainForm) AskUnsetAssetSetOptions();
    return result;
}

}  // namespace assetdesk
