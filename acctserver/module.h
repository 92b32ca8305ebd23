#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "acctserver/database.h"
#include "acctserver/providers.h"
#include "acctserver/query.h"
#include "platform/multitier/remotedatamodule.h"

namespace acctserver {

// The account-set registry of the system database without the columns that hold a login.
inline constexpr const char* AccountSetRegistryText =
    "select zth, ztmc, dwmc, cjr, cjrq, dbname, ljxt, syzt from TavoSys.dbo.TavoGL";

// What every remote data module of the server shares: the instance's own database connection,
// its queries and providers, the login to an account set, the operator check, and the methods
// of the command protocol that the modules offer.
//
// An instance answers only its login methods until an operator of the account set it is
// connected to has given his name and a password that matches the hash stored in GL_CZY:
// the list of account sets, the operator names, NewLogin, CheckOperator itself and how long a
// name is locked for the connection's peer. Every
// provider refuses before that, and the credential methods leave the direct-connection login
// out. A NewLogin to another database ends the operator's login.
//
// Once an operator has logged in, the instance's connection is his: every statement a client
// sends runs with the rights his database user holds (acctserver/operatorrights.h), and only the
// server's own work (a password's check and change, the grants) runs as the server's login, on a
// connection of its own.
class TAcctServerModule : public multitier::TRemoteDataModule {
public:
    ~TAcctServerModule() override;

    TServerDatabase& Database() { return database_; }
    // The database name of the last NewLogin (also when it failed).
    const std::string& LoginDatabaseName() const { return loginDatabaseName_; }
    const std::string& UpdateTableName() const { return updateTableName_; }

    // Connects the instance to an account-set database with the server's own settings; false
    // when that fails, and the instance stays usable for another NewLogin.
    bool NewLogin(const std::string& dataBaseName);
    // Checks an operator (type '1') of the connected account set by name, compared exactly,
    // and password; the refusal is logged with the name, never the password.
    bool CheckOperator(const std::string& name, const std::string& password);
    // Stores a new password for an operator (type '1') of the connected account set whose
    // stored hash matches the old one; false, with nothing written, when it does not. Failures
    // count toward the name's lock as failed logins do. Raises when the table cannot be read
    // or written.
    bool ChangeOperatorPassword(const std::string& name, const std::string& oldPassword,
                                const std::string& newPassword);
    // The whole minutes, rounded up, for which the name stays locked for this connection's peer
    // after repeated failures; 0 when it is not locked.
    int OperatorLockMinutes(const std::string& name) const;
    // Tells the receiver's station of the mail numbered xh in GL_Mails, which the logged-in
    // operator sent: the notice names sender, receiver, date and topic as the row holds them,
    // and goes to the station of the receiver's mail user. False when the mail is not the
    // operator's, its receiver has no station or no mail box listens there.
    bool SendMailNotice(int mailNumber);
    // The account-set registry of the system database.
    data::DataPacket AccountSets();
    // The operators of the connected account set: ID and name.
    data::DataPacket OperatorNames();

    // Stops the statement under way on the instance's database (from another thread).
    void CancelRequest() override { database_.Cancel(); }

    // The data import's writes, for an operator who holds the import's function right (else
    // base::EDatabaseError before anything runs): the statements run in one transaction on the
    // operator's connection, under his grants, and either all hold or none does (the failure
    // is raised with the database's message).
    void RunImport(int importRight, const std::vector<std::string>& statements);

    // The command protocol's methods.
    bool ExecSql(const std::vector<std::string>& sqlStrings);
    bool SetDataBaseParams(const std::string& dataBaseName);
    bool SetTableName(const std::string& tableName);

protected:
    // The module's database alias: the name its database goes by in the instance's session.
    explicit TAcctServerModule(const std::string& alias);

    // The database a NewLogin without a name connects to; without one it fails.
    void SetEmptyLoginDatabase(std::string name) { emptyLoginDatabase_ = std::move(name); }

    TServerQuery& AddQuery(std::string sql = {});
    // Raises base::EDatabaseError unless the logged-in operator holds one of the function
    // rights (GL_GnQx) now: the check of a method that does a window's privileged work.
    void RequireFunctionRight(const std::vector<int>& rights);
    // A provider of kind P over a query, registered under its name.
    template <class P, class... Args>
    P& AddProvider(const std::string& name, TServerQuery& query, Args&&... args) {
        auto provider = std::make_unique<P>(database_, query, std::forward<Args>(args)...);
        P& result = *provider;
        if constexpr (std::is_base_of_v<TQueryProvider, P>)
            result.SetAfterStatement([this](const std::string& text) { StatementRan(text); });
        providers_.push_back(std::move(provider));
        RegisterProvider(name, result);
        return result;
    }

    // A connection of the server's login to the login's account set, for the server's own work.
    void OpenServerConnection(TServerDatabase& database) const;

    // NewLogin, CheckOperator, OperatorLockMinutes(name), GetAccountSets and GetOperatorNames;
    // after a login also
    // ChangeOperatorPassword(name, old, new) and the mail notices: OpenMailSlot(station,
    // port) makes this connection the listener of a station (false when another holds it),
    // SendMailNotice(mail number) tells the receiver's station of a mail the operator sent.
    void RegisterLoginMethods();
    // getdatainfo(server, login, password): the database server; the login and password are
    // answered empty.
    void RegisterGetDataInfo();
    // GetServerName: server, database, login and password joined by "/", the last two empty.
    void RegisterGetServerName();
    // ExecSql(texts...): the statements run on the query of the module's Pub provider.
    void RegisterExecSql(TServerQuery& pubQuery);
    void RegisterSetDataBaseParams();
    // RunImport(statements...): the module's data import, checked against its function right.
    void RegisterImportMethod(int importRight);
    void RegisterSetTableName();

private:
    void Log(const std::string& line) const;
    void CloseQueries();
    data::DataPacket Packet(const std::string& sql);
    // The stored hash and ID of an operator by name, compared exactly, read on a connection of
    // the server's login; false when there is none.
    bool StoredOperatorHash(TServerDatabase& database, const std::string& name,
                            std::string& storedHash, int& id);
    // The instance's connection given back to the server's login, when an operator had it.
    void EndOperatorSession();
    // After a client's statement: a change of operators or rights that has come to its end is
    // carried into every operator's grants.
    void StatementRan(const std::string& text);
    std::string LoginGuardKey(const std::string& name) const;
    void ResolveLoginDatabase();

    TServerDatabase database_;
    std::vector<std::unique_ptr<TServerQuery>> queries_;
    std::vector<std::unique_ptr<multitier::TCustomProvider>> providers_;
    TServerQuery* pubQuery_ = nullptr;
    TServerQuery* guardQuery_ = nullptr;
    std::string loginDatabaseName_;
    std::string loginDatabaseKey_;  // the database as the server names it, case folded
    std::string loggedOperator_;    // the operator of the login, "" before one succeeded
    int loggedOperatorId_ = -1;
    bool managesOperators_ = false;  // the operator holds a right of managing operators
    bool rightsChanged_ = false;     // a statement changed operators or rights since the last
                                     // bringing in step
    std::string updateTableName_;
    std::string emptyLoginDatabase_;
};

}  // namespace acctserver
