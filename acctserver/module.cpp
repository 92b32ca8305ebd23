/*
 * Answers a client's login, query and import requests over one database connection whose identity
 * changes with the login. NewLogin opens the chosen database with the server's own login.
 * CheckOperator reads the stored hash over that connection, lets the shared login guard run the
 * comparison, and on a match reopens the connection with "ACT AS" set to the operator's login.
 * ExecSql and RunImport then use that connection, while work on password hashes and rights goes
 * over a separate one opened by OpenServerConnection. The Register methods bind these methods to
 * the names clients call.
 */
#include "acctserver/module.h"

#include <algorithm>
#include <chrono>

#include "acctserver/loginguard.h"
#include "acctserver/mailslots.h"
#include "acctserver/operatorrights.h"
#include "acctserver/serversettings.h"
#include "acctserver/sqltext.h"
#include "platform/base/passwordhash.h"
#include "platform/base/strutils.h"
#include "platform/data/rowspool.h"
#include "platform/bde/sqltext.h"

namespace acctserver {

namespace {

// A missing argument reads as empty text, so a call with too few arguments is handled like one
// with empty strings.
std::string TextArg(const std::vector<data::Variant>& args, std::size_t index) {
    return index < args.size() ? args[index].AsString() : std::string();
}

// A password argument's copy for the method's work, zeroed when the method ends.
class TSecretArg {
public:
    TSecretArg(const std::vector<data::Variant>& args, std::size_t index)
        : text_(TextArg(args, index)) {}
    ~TSecretArg() { base::WipeText(text_); }
    // Copying is barred so that the password stays in the one string the destructor wipes.
    TSecretArg(const TSecretArg&) = delete;
    TSecretArg& operator=(const TSecretArg&) = delete;
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// Throws instead of returning -1, so callers may index a row with the result without a test. Names
// are compared without regard to case.
int ColumnIndex(const sqlserver::ResultSet& rows, const std::string& name) {
    for (std::size_t i = 0; i < rows.columns.size(); ++i)
        if (base::SameText(rows.columns[i].name, name)) return static_cast<int>(i);
    throw base::EDatabaseError("Field '" + name + "' not found");
}

// Null and any type other than text or integer come out as empty text.
std::string TextOf(const sqlserver::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    return {};
}

}  // namespace

TAcctServerModule::TAcctServerModule(const std::string& alias) : database_(alias) {
    RequireLogin();
    // guardQuery_ points into queries_. It runs the lookups of ExecSql, and its statements too as
    // long as RegisterExecSql has set no other query.
    guardQuery_ = &AddQuery();
}

TAcctServerModule::~TAcctServerModule() {
    // The slots are keyed by this object's address, which another module may get once this one is
    // gone, so they must be closed here.
    MailSlots().CloseAll(this);
    // The queries work on database_ and are closed before it.
    CloseQueries();
    database_.Close();
}

// The vector owns pointers, so the returned reference stays valid when later calls make it grow.
TServerQuery& TAcctServerModule::AddQuery(std::string sql) {
    queries_.push_back(std::make_unique<TServerQuery>(database_));
    queries_.back()->SetSQL(std::move(sql));
    return *queries_.back();
}

void TAcctServerModule::RequireFunctionRight(const std::vector<int>& rights) {
    // The id is -1 while nobody is logged in, and the request is then refused without asking the
    // database.
    if (loggedOperatorId_ < 0 || !HoldsFunctionRight(database_, loggedOperatorId_, rights))
        throw base::EDatabaseError("The operator holds no right to this function.");
}

// The query objects stay in place with their SQL; pointers such as guardQuery_ and pubQuery_
// remain usable.
void TAcctServerModule::CloseQueries() {
    for (auto& query : queries_) query->Close();
}

void TAcctServerModule::Log(const std::string& line) const {
    if (OnLog) OnLog(line);
}

data::DataPacket TAcctServerModule::Packet(const std::string& sql) {
    // A query of its own leaves the result sets open on the module's other queries undisturbed.
    TServerQuery query(database_);
    query.SetSQL(sql);
    int records = 0;
    data::DataPacket packet = query.Fetch(-1, records);
    data::Unspool(packet);
    return packet;
}

bool TAcctServerModule::NewLogin(const std::string& dataBaseName) {
    // The old login ends before anything that can fail, so a failed change of database leaves no
    // operator logged in.
    SetLoggedIn(false);
    loggedOperator_.clear();
    loggedOperatorId_ = -1;
    loginDatabaseName_ = dataBaseName;
    loginDatabaseKey_.clear();
    const TServerSettings settings = UseLoginDefaults();
    try {
        CloseQueries();
        database_.Close();
        // An identity left from an earlier operator would otherwise apply when the database is
        // opened again.
        database_.SetParam("ACT AS", "");
        database_.SetParam("SERVER NAME", settings.ConfiguredServerName);
        // An empty name is replaced by emptyLoginDatabase_ when that is set; loginDatabaseName_
        // keeps the name as the client sent it.
        database_.SetParam("DATABASE NAME", dataBaseName.empty() && !emptyLoginDatabase_.empty()
                                                ? emptyLoginDatabase_
                                                : dataBaseName);
        database_.SetParam("USER NAME", settings.ConfiguredUserName);
        database_.SetParam("PASSWORD", settings.ConfiguredPassword);
        database_.Open();
        ResolveLoginDatabase();
        return true;
    } catch (const std::exception&) {
        // The client learns only that the login failed; the reason is neither passed on nor logged
        // here.
        return false;
    }
}

void TAcctServerModule::ResolveLoginDatabase() {
    // The name as the server spells it: " zw0001", "ZW0001" and "zw0001\t" open one database,
    // and their failed logins count together.
    loginDatabaseKey_ = base::LowerCase(base::Trim(loginDatabaseName_));
    const sqlserver::BatchResult result = database_.Execute("select db_name()");
    if (const sqlserver::ResultSet* rows = result.FirstResultSet())
        if (!rows->rows.empty() && !rows->rows[0].empty())
            loginDatabaseKey_ = base::LowerCase(TextOf(rows->rows[0][0]));
}

// Finds the operator's row and hands out its hash and ID. On false both outputs keep the values
// the caller gave them, so callers set them beforehand.
bool TAcctServerModule::StoredOperatorHash(TServerDatabase& database, const std::string& name,
                                           std::string& storedHash, int& id) {
    sqlserver::BatchResult result =
        database.Execute("select ID, name, password from GL_CZY where name = " +
                         bde::QuotedStr(name) + " and type = '1'");
    if (const sqlserver::ResultSet* rows = result.FirstResultSet()) {
        const int idColumn = ColumnIndex(*rows, "ID");
        const int nameColumn = ColumnIndex(*rows, "name");
        const int passwordColumn = ColumnIndex(*rows, "password");
        for (const auto& row : rows->rows) {
            // The server's comparison may be looser than this one, for example in case. Only a row
            // whose name equals the given one exactly, trailing spaces of the stored name aside,
            // is taken.
            if (TrimTrailingSpaces(TextOf(row[nameColumn])) != name) continue;
            storedHash = TextOf(row[passwordColumn]);
            const auto* number = std::get_if<std::int64_t>(&row[idColumn]);
            // An ID that is not an integer becomes -1, the value that stands for no operator
            // elsewhere in the module.
            id = number ? static_cast<int>(*number) : -1;
            return true;
        }
    }
    return false;
}

void TAcctServerModule::EndOperatorSession() {
    loggedOperator_.clear();
    loggedOperatorId_ = -1;
    managesOperators_ = rightsChanged_ = false;
    // Without "ACT AS" the connection is already the server's own and may stay open. Otherwise it
    // is closed and left closed, so that its next opening uses the server's login.
    if (database_.Param("ACT AS").empty()) return;
    CloseQueries();
    database_.Close();
    database_.SetParam("ACT AS", "");
}

// Sets up a second connection to the same database without "ACT AS", so it works under the
// server's configured login even while database_ acts as an operator.
void TAcctServerModule::OpenServerConnection(TServerDatabase& database) const {
    const TServerSettings settings = ServerSettings();
    database.SetParam("SERVER NAME", settings.ConfiguredServerName);
    database.SetParam("DATABASE NAME", loginDatabaseName_);
    database.SetParam("USER NAME", settings.ConfiguredUserName);
    database.SetParam("PASSWORD", settings.ConfiguredPassword);
    database.Open();
}

void TAcctServerModule::StatementRan(const std::string& text) {
    // Both tests are needed: NewLogin and SetDataBaseParams reset the id but leave
    // managesOperators_ as it was.
    if (!managesOperators_ || loggedOperatorId_ < 0) return;
    const std::string lower = base::LowerCase(text);
    for (const char* table : {"gl_czy", "gl_gnqx", "gl_qxkz", "gl_pzqx"})
        if (lower.find(table) != std::string::npos) rightsChanged_ = true;
    // Brought in step once the change is committed: the server's connection would wait for the
    // rows the open transaction holds.
    if (!rightsChanged_ || database_.InTransaction()) return;
    // Cleared before the attempt, so a failed one is not repeated until another statement names
    // one of the tables.
    rightsChanged_ = false;
    try {
        TServerDatabase server(database_.Alias());
        OpenServerConnection(server);
        KeepOperatorsInStep(server, loginDatabaseKey_);
    } catch (const base::Exception& e) {
        // The operator's statement has already run by now, so the failure is logged and not raised
        // to the client.
        Log("the operators' rights could not be brought in step: " + e.Message());
    }
}

std::string TAcctServerModule::LoginGuardKey(const std::string& name) const {
    // Failures are counted per account set and name, as the server compares them (trimmed, any
    // case); a long name counts by its beginning, which is all that a name of the operator
    // table can hold.
    const std::string database = loginDatabaseKey_.empty()
                                     ? base::LowerCase(base::Trim(loginDatabaseName_))
                                     : loginDatabaseKey_;
    // The line break keeps the two parts apart: without it "ab" with "c" and "a" with "bc" would
    // share one count. Database "zw0001" and name " Admin" give "zw0001", a line break and
    // "admin". The cut at 128 bytes may split a character, which does not matter in a key that is
    // only compared.
    return database.substr(0, 128) + "\n" + base::LowerCase(base::Trim(name)).substr(0, 128);
}

// Rounds up, so 61 seconds left are reported as 2 minutes, and 0 is returned only when there is no
// lock. Peer and key must be formed as in CheckOperator for the lock to be found.
int TAcctServerModule::OperatorLockMinutes(const std::string& name) const {
    const auto left = OperatorLoginGuard().LockLeft(PeerAddress(), LoginGuardKey(name));
    return static_cast<int>(std::chrono::ceil<std::chrono::minutes>(left).count());
}

// Goes from the stored hash through the guard to a connection reopened for the operator. Each
// refusal returns plain false and, except for a name already locked, is logged; a client that
// wants to know about a lock asks OperatorLockMinutes.
bool TAcctServerModule::CheckOperator(const std::string& name, const std::string& password) {
    SetLoggedIn(false);
    const std::string who =
        "'" + multitier::LoggedName(name) + "' on " + multitier::LoggedName(loginDatabaseName_);
    std::string storedHash;
    bool found = false;
    int id = -1;
    try {
        // Comes before the lookup, because the hash has to be read under the server's login and
        // not under that of a previous operator.
        EndOperatorSession();
        found = StoredOperatorHash(database_, name, storedHash, id);
    } catch (const base::Exception& e) {
        Log("operator login refused: " + who + ": " + e.Message());
        // A database error ends the attempt before the guard is asked, so it does not count as a
        // failed password.
        return false;
    }
    const std::string key = LoginGuardKey(name);
    // An unknown name is checked too, against a stand-in hash: it costs what a wrong password
    // costs and is answered alike.
    switch (OperatorLoginGuard().Check(PeerAddress(), key, [&] {
        // The hash is computed before `found` is looked at; written as one && expression, an
        // unknown name would skip it and be answered sooner.
        const bool matches = base::VerifyOperatorPassword(password, storedHash);
        return found && matches;
    })) {
        case TLoginGuard::lvAccepted:
            try {
                // The connection becomes the operator's, with his grants brought in step.
                const std::string login = KeepOperatorInStep(database_, loginDatabaseKey_, id);
                // Asked while the connection still has the server's login. The answer is kept so
                // that StatementRan need not query the rights after each statement.
                managesOperators_ = HoldsFunctionRight(database_, id, OperatorManagerRights());
                CloseQueries();
                database_.Close();
                // The new identity takes effect when the connection opens, hence the close before
                // and the open after.
                database_.SetParam("ACT AS", login);
                database_.Open();
            } catch (const base::Exception& e) {
                Log("operator login refused: " + who + ": " + e.Message());
                // The password was right but the operator's connection did not come up, so the
                // half-made session is taken back to the server's login.
                EndOperatorSession();
                return false;
            }
            // Set only once the connection runs as the operator, so no request that needs a login
            // can meet the server's own identity.
            SetLoggedIn(true);
            loggedOperator_ = name;
            loggedOperatorId_ = id;
            return true;
        case TLoginGuard::lvRefused:
            Log("operator login refused: " + who);
            break;
        case TLoginGuard::lvLockedNow:
            Log("operator login refused: " + who + "; the name is locked for " +
                (PeerAddress().empty() ? std::string("this machine") : PeerAddress()) + " for " +
                std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                   OperatorLoginGuard().Settings().LockTime)
                                   .count()) +
                " s after repeated failures");
            break;
        case TLoginGuard::lvLocked:  // logged when the lock began
            break;
        case TLoginGuard::lvBusy:
            Log("operator login refused: " + who + ": too many logins at once");
            break;
    }
    return false;
}

bool TAcctServerModule::SendMailNotice(int mailNumber) {
    const sqlserver::BatchResult result = database_.Execute(
        "select m.Sender, m.Receiver, m.MessTopic, m.SendDate, m.SendTime, u.Station "
        "from GL_Mails m, GL_MailUsers u where m.xh = " +
        std::to_string(mailNumber) + " and u.Name = m.Receiver");
    const sqlserver::ResultSet* rows = result.FirstResultSet();
    // Nothing is sent when the mail does not exist or its receiver has no row in GL_MailUsers. If
    // several rows match, the first decides the station.
    if (!rows || rows->rows.empty()) return false;
    const auto& row = rows->rows[0];
    auto text = [&](const char* column) {
        return TrimTrailingSpaces(TextOf(row[ColumnIndex(*rows, column)]));
    };
    const std::string sender = text("Sender");
    // Only the sender of the mail can have its notice sent, so knowing another mail's number is
    // not enough.
    if (loggedOperator_.empty() || sender != loggedOperator_) return false;
    return MailSlots().Send(
        text("Station"),
        TMailSlots::Notice("发件人: " + sender + " 收件人: " + text("Receiver") +
                           " 发件日期: " + text("SendDate") + " " + text("SendTime") + "\r\n" +
                           text("MessTopic") + "\r\n"));
}

data::DataPacket TAcctServerModule::AccountSets() {
    return Packet("select * from TavoSys.dbo.TavoGL");
}

data::DataPacket TAcctServerModule::OperatorNames() {
    // The columns are named one by one, so the password column of the same table stays out of the
    // answer.
    return Packet("select ID, name from GL_CZY where type = '1'");
}

// Checks the old password and stores the hash of the new one. It uses the same guard and key as
// CheckOperator: wrong old passwords count together with failed logins, and a lock set by either
// holds for both.
bool TAcctServerModule::ChangeOperatorPassword(const std::string& name,
                                               const std::string& oldPassword,
                                               const std::string& newPassword) {
    // The hashes are no operator's to read: the server's own connection reads and writes them.
    TServerDatabase server(database_.Alias());
    // A failure to open is not caught here, unlike in CheckOperator, and goes on to the caller as
    // an exception.
    OpenServerConnection(server);
    std::string storedHash;
    int id = -1;
    const bool found = StoredOperatorHash(server, name, storedHash, id);
    const auto verdict = OperatorLoginGuard().Check(PeerAddress(), LoginGuardKey(name), [&] {
        const bool matches = base::VerifyOperatorPassword(oldPassword, storedHash);
        return found && matches;
    });
    if (verdict != TLoginGuard::lvAccepted) {
        Log("password change refused: '" + multitier::LoggedName(name) + "' on " +
            multitier::LoggedName(loginDatabaseName_));
        return false;
    }
    server.Execute(
        "update GL_CZY set password = " + bde::QuotedStr(base::HashOperatorPassword(newPassword)) +
        " where name = " + bde::QuotedStr(name) + " and type = '1'");
    return true;
}

// Runs a list of texts in which two markers steer the plain statements. A text with NOT_EXISTS is
// a test that decides whether the next plain statement runs, and one with NEW_XH fetches a number
// for it. For example, a NOT_EXISTS select that finds a row makes the following insert be skipped,
// and the statement after that runs again. A failing plain statement rolls back and returns false;
// a failing test or number query raises an exception instead.
bool TAcctServerModule::ExecSql(const std::vector<std::string>& sqlStrings) {
    static constexpr std::string_view NotExists = "NOT_EXISTS";
    static constexpr std::string_view NewNumber = "NEW_XH";
    static constexpr std::string_view NumberMark = "@NEWXH";
    TServerQuery& statementQuery = pubQuery_ ? *pubQuery_ : *guardQuery_;

    bool runNext = true;
    bool numberPending = false;
    std::int64_t pendingNumber = 0;
    // Each text is copied because the markers are cut out and the number put in, while
    // StatementRan later needs the texts as they came.
    for (std::string text : sqlStrings) {
        if (std::size_t at = text.find(NotExists); at != std::string::npos) {
            text.erase(at, NotExists.size());
            guardQuery_->SetSQL(text);
            guardQuery_->Open();
            int records = 0;
            // One row is enough to decide. The statement that follows runs only if the select
            // finds nothing.
            runNext = guardQuery_->Fetch(1, records).Rows.empty();
        } else if (std::size_t at = text.find(NewNumber); at != std::string::npos) {
            text.erase(at, NewNumber.size());
            // runNext is left alone here: after a NOT_EXISTS that found a row, the number is still
            // fetched, the next plain statement is skipped, and the number waits for the one after
            // it.
            numberPending = true;
            guardQuery_->SetSQL(text);
            guardQuery_->Open();
            int records = 0;
            data::DataPacket first = guardQuery_->Fetch(1, records);
            // The field count stands for "not found"; the loop stops at the first field that
            // matches.
            std::size_t column = first.Fields.size();
            for (std::size_t i = 0; i < first.Fields.size() && column == first.Fields.size(); ++i)
                if (base::SameText(first.Fields[i].Name, "NEWXH")) column = i;
            if (column == first.Fields.size())
                throw base::EDatabaseError("Field 'NEWXH' not found");
            // An empty result starts the numbering at 1. With a NEWXH of 17, "values (@NEWXH,
            // 'a')" becomes "values (17, 'a')".
            pendingNumber = first.Rows.empty() ? 1 : first.Rows[0].Values[column].AsInt64();
        } else if (runNext) {
            if (numberPending) {
                // Replaces the first mark only. The number is then spent, whether or not the
                // statement held a mark, and a later statement needs its own NEW_XH text.
                if (std::size_t at = text.find(NumberMark); at != std::string::npos)
                    text.replace(at, NumberMark.size(), std::to_string(pendingNumber));
                numberPending = false;
            }
            statementQuery.SetSQL(text);
            try {
                statementQuery.ExecSQL();
            } catch (const base::EDatabaseError&) {
                try {
                    database_.Execute("RollBack");
                } catch (const base::EDatabaseError&) {
                    // The statement's failure may have ended the transaction already.
                }
                // The remaining texts are not run, and StatementRan is not told of any, since
                // their changes were taken back.
                return false;
            }
        } else {
            // A skipped statement uses the test up, so one NOT_EXISTS governs exactly one plain
            // statement.
            runNext = true;
        }
    }
    database_.Execute("Commit");
    // Called after the commit so that StatementRan does not put its work off because of this
    // transaction. It sees the skipped texts too, which can at most cause an extra pass over the
    // rights.
    for (const std::string& text : sqlStrings) StatementRan(text);
    return true;
}

// Joins the statements into a single batch that is committed as a whole or not at all, after
// checking that the operator holds the import's right. An empty list gives a batch that begins and
// commits a transaction with nothing in it.
void TAcctServerModule::RunImport(int importRight, const std::vector<std::string>& statements) {
    RequireFunctionRight({importRight});
    // Each statement is followed by a test that takes the transaction back and ends the batch
    // when it failed; no label, so that a long import streams through the engine.
    std::string batch = "begin transaction\n";
    for (const std::string& statement : statements)
        batch += statement + "\nif @@error <> 0 begin rollback transaction return end\n";
    batch += "commit transaction";
    try {
        database_.Execute(batch);
    } catch (const base::Exception&) {
        try {
            // Some errors end the batch before its own test is reached and leave the transaction
            // open. The @@trancount test avoids a second error when the batch has already rolled
            // back.
            database_.Execute("if @@trancount > 0 rollback transaction");
        } catch (const base::Exception&) {
            // The connection is gone: the database took the transaction back with it.
        }
        // The caller gets the error of the import itself, not one from the clean-up.
        throw;
    }
}

// Points the connection at another database but, unlike NewLogin, does not open it. True therefore
// says nothing about whether the database can be reached; that shows at the next opening.
bool TAcctServerModule::SetDataBaseParams(const std::string& dataBaseName) {
    SetLoggedIn(false);
    loggedOperator_.clear();
    loggedOperatorId_ = -1;
    CloseQueries();
    database_.Close();
    // Clears every parameter, "ACT AS" among them, so the connection goes back to the server's
    // login.
    database_.ClearParams();
    const TServerSettings settings = UseLoginDefaults();
    database_.SetParam("SERVER NAME", settings.ConfiguredServerName);
    database_.SetParam("DATABASE NAME", dataBaseName.empty() ? "TavoSYS" : dataBaseName);
    database_.SetParam("USER NAME", settings.ConfiguredUserName);
    database_.SetParam("PASSWORD", settings.ConfiguredPassword);
    return true;
}

bool TAcctServerModule::SetTableName(const std::string& tableName) {
    updateTableName_ = tableName;
    return true;
}

void TAcctServerModule::RegisterLoginMethods() {
    // A client told the server has no database settings yet says so instead of sending its
    // user to the administration program.
    RegisterMethod(
        "IsConfigured",
        [](std::vector<data::Variant>&) { return data::Variant(IsConfigured(ServerSettings())); },
        true);
    RegisterMethod(
        "NewLogin",
        [this](std::vector<data::Variant>& args) {
            // The database name is the second argument; the first is not read.
            return data::Variant(NewLogin(TextArg(args, 1)));
        },
        true);
    RegisterMethod(
        "CheckOperator",
        [this](std::vector<data::Variant>& args) {
            // The copy lives until the lambda returns, so it is still whole during the check and
            // is wiped even if CheckOperator throws.
            const TSecretArg password(args, 1);
            return data::Variant(CheckOperator(TextArg(args, 0), password.Text()));
        },
        true);
    // The login requests' passwords go from the server's buffers once they are checked.
    MarkSecretArguments("NewLogin");
    MarkSecretArguments("CheckOperator");
    RegisterMethod(
        "OperatorLockMinutes",
        [this](std::vector<data::Variant>& args) {
            return data::Variant(OperatorLockMinutes(TextArg(args, 0)));
        },
        true);
    RegisterMethod("ChangeOperatorPassword", [this](std::vector<data::Variant>& args) {
        const TSecretArg oldPassword(args, 1), newPassword(args, 2);
        return data::Variant(
            ChangeOperatorPassword(TextArg(args, 0), oldPassword.Text(), newPassword.Text()));
    });
    MarkSecretArguments("ChangeOperatorPassword");
    RegisterMethod("OpenMailSlot", [this](std::vector<data::Variant>& args) {
        // A missing port counts as 0, which holds the station without any datagrams being sent to
        // it.
        const int port = args.size() > 1 ? args[1].AsInteger() : 0;
        // Tested before the cast below: 65536 would otherwise turn into 0 and pass for a mail box
        // that receives nothing.
        if (port < 0 || port > 65535) return data::Variant(false);
        // An instance in the server's own process has no peer: its client is on this machine.
        const std::string host = PeerAddress().empty() ? "127.0.0.1" : PeerAddress();
        // The module itself is the owner, matching the CloseAll in its destructor. The address is
        // taken from the connection and not from the client's arguments, so notices cannot be
        // directed to another machine.
        return data::Variant(
            MailSlots().Open(TextArg(args, 0), host, static_cast<std::uint16_t>(port), this));
    });
    RegisterMethod("SendMailNotice", [this](std::vector<data::Variant>& args) {
        // The mail's number only: what a notice says and where it goes is the server's to know.
        if (args.size() != 1) return data::Variant(false);
        return data::Variant(SendMailNotice(args[0].AsInteger()));
    });
    RegisterMethod(
        "GetAccountSets",
        [this](std::vector<data::Variant>&) { return data::PacketToVariant(AccountSets()); }, true);
    RegisterMethod(
        "GetOperatorNames",
        [this](std::vector<data::Variant>&) { return data::PacketToVariant(OperatorNames()); },
        true);
}

void TAcctServerModule::RegisterGetDataInfo() {
    RegisterMethod(
        "getdatainfo",
        [this](std::vector<data::Variant>& args) {
            // The server's name only: the clients' own connections take their login from the
            // client's settings, so no login or password leaves the server.
            args.resize(std::max<std::size_t>(args.size(), 3));
            args[0] = data::Variant(ServerSettings().ConfiguredServerName);
            args[1] = data::Variant(std::string());
            args[2] = data::Variant(std::string());
            return data::Variant(true);
        },
        true);
}

void TAcctServerModule::RegisterGetServerName() {
    RegisterMethod(
        "GetServerName",
        [this](std::vector<data::Variant>&) {
            // The login and password fields stay empty, as in getdatainfo.
            return data::Variant(ServerNameForClients() + "/" + loginDatabaseName_ + "//");
        },
        true);
}

void TAcctServerModule::RegisterExecSql(TServerQuery& pubQuery) {
    // Only the address is kept, so the query must live as long as this module may run ExecSql.
    // With it set, the statements no longer share guardQuery_ with the NOT_EXISTS and NEW_XH
    // lookups.
    pubQuery_ = &pubQuery;
    RegisterMethod("ExecSql", [this](std::vector<data::Variant>& args) {
        std::vector<std::string> texts;
        for (const data::Variant& arg : args) texts.push_back(arg.AsString());
        return data::Variant(ExecSql(texts));
    });
}

void TAcctServerModule::RegisterSetDataBaseParams() {
    RegisterMethod(
        "SetDataBaseParams",
        [this](std::vector<data::Variant>& args) {
            return data::Variant(SetDataBaseParams(TextArg(args, 0)));
        },
        true);
}

void TAcctServerModule::RegisterImportMethod(int importRight) {
    // The right is captured when the method is registered; every argument of the call is taken as
    // a statement, so a client cannot choose which right is tested.
    RegisterMethod("RunImport", [this, importRight](std::vector<data::Variant>& args) {
        std::vector<std::string> statements;
        for (const data::Variant& arg : args) statements.push_back(arg.AsString());
        RunImport(importRight, statements);
        return data::Variant(true);
    });
}

void TAcctServerModule::RegisterSetTableName() {
    RegisterMethod("SetTableName", [this](std::vector<data::Variant>& args) {
        return data::Variant(SetTableName(TextArg(args, 0)));
    });
}

}  // namespace acctserver
