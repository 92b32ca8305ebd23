#include "acctserver/operatorrights.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

#include "acctserver/sqltext.h"
#include "platform/base/strutils.h"
#include "platform/bde/session.h"
#include "platform/bde/sqltext.h"

namespace acctserver {

namespace {

// The first column of a query's rows, as texts.
std::vector<std::string> Column(TServerDatabase& database, const std::string& sql) {
    std::vector<std::string> values;
    const sqlserver::BatchResult result = database.Execute(sql);
    if (const sqlserver::ResultSet* rows = result.FirstResultSet())
        for (const auto& row : rows->rows) {
            if (row.empty()) continue;
            if (const auto* text = std::get_if<std::string>(&row[0]))
                values.push_back(TrimTrailingSpaces(*text));
            else if (const auto* number = std::get_if<std::int64_t>(&row[0]))
                values.push_back(std::to_string(*number));
        }
    return values;
}

bool Any(TServerDatabase& database, const std::string& sql) {
    return !Column(database, sql).empty();
}

std::string Quoted(const std::string& text) {
    return bde::QuotedStr(text);
}

std::set<int> FunctionRights(TServerDatabase& database, int operatorId) {
    std::set<int> rights;
    if (!Any(database, "select 1 where object_id('GL_GnQx') is not null")) return rights;
    for (const std::string& id : Column(database, "select GnID from GL_GnQx where UserID = " +
                                                      std::to_string(operatorId)))
        rights.insert(std::stoi(id));
    return rights;
}

// What was last given to each login, and to which sets the grants to public were given, in
// this process: a login whose rights have not changed since is given nothing again.
std::mutex givenLock;
// One bringing in step at a time: two logins of one operator would both make his user.
std::mutex keepingLock;
std::map<std::string, std::string> givenToLogin;
std::set<std::string> givenToSet;

std::string Given(const std::map<std::string, std::string>& given, const std::string& login) {
    std::lock_guard guard(givenLock);
    auto it = given.find(login);
    return it == given.end() ? std::string() : it->second;
}

// The set as the grants given to it know it: its data folder, its name and creation date (a
// set made again under its name is another one), and its procedures.
std::string SetStamp(TServerDatabase& database) {
    const std::vector<std::string> stamp = Column(
        database, "select convert(varchar(30), crdate, 121) from master..sysdatabases where "
                  "name = db_name()");
    const std::vector<std::string> procedures =
        Column(database, "select str(count(*)) + str(max(id)) from sysobjects where type = 'P'");
    return bde::TSession::LocalDataFolder().string() + "\n" +
           Column(database, "select db_name()").at(0) + "\n" + (stamp.empty() ? "" : stamp[0]) +
           "\n" + (procedures.empty() ? "" : procedures[0]);
}

// The operator a row's ID names is the one the session acts for: his user's name ends in it.
// The ID is compared with the one the name ends in first, so that the storage finds the rows
// of the rights tables by their key, not by the pattern on every operator's rows.
std::string IsTheSessionsOperator(const std::string& id) {
    return id + " = " + SessionsOperatorId() +
           " and user_name() like 'operator[_]%[_]' + convert(varchar(12), " + id + ")";
}

// The fixed-asset business month (FA_RQ) moves to another month by the close and its undo
// alone, and the data import brings a company's rows in; card work brings the stored date
// forward within the open month, and the vouchers set their mark. An operator's statement that
// adds or takes away a company's row, or moves its date into another month, is undone unless
// he holds the close right or the import's. His rights rows are found by their key, as the
// users' views find theirs.
std::string BusinessMonthGuardText() {
    return "create trigger " + std::string(BusinessMonthGuard) +
           " on FA_RQ for insert, update, delete as\n"
           "if user_name() like 'operator[_]%' and not exists (select 1 from GL_GnQx where "
           "GnID in (" + std::to_string(FixedAssetCloseRight) + ", " +
           std::to_string(FixedAssetImportRight) + ")" +
           " and " + IsTheSessionsOperator("UserID") + ")\n"
           "and (exists (select 1 from inserted i where not exists (select 1 from deleted d "
           "where d.gsdm = i.gsdm and left(d.rq, 6) = left(i.rq, 6)))\n"
           "or exists (select 1 from deleted d where not exists (select 1 from inserted i "
           "where i.gsdm = d.gsdm)))\n"
           "begin\n"
           "raiserror('The operator has no permission to move the business month: it is the "
           "month-end close''s, its undo''s and the data import''s.', 16, 1)\n"
           "rollback transaction\n"
           "end";
}

// The rows of a table an operator's data rights give him. Each kind limits its column: to the
// codes of his rights of that kind where his mode letters name the kind, else to the codes
// outside them (no right of the kind: every row, unless the letters name it). An operator who
// holds no data right and whose letters name no kind sees every row: that is asked first, in
// one look at his rights and one at his letters, since the condition is asked at every
// statement and most operators hold none. The CASE asks the kinds only when he holds some (an
// OR would have the storage ask both sides).
std::string UsersViewText(const std::string& table) {
    std::string kinds, letters, condition;
    for (const TDataRight& right : DataRights()) {
        const std::string kind = Quoted(right.Kind);
        const std::string codes = "(select q.Kzdm from dbo.GL_Qxkz q where q.Kzlx = " + kind +
                                  " and " + IsTheSessionsOperator("q.UserID") + ")";
        const std::string listed = "exists (select 1 from dbo.GL_CZY c where charindex(" + kind +
                                   ", c.KzQx) > 0 and " + IsTheSessionsOperator("c.ID") + ")";
        kinds += (kinds.empty() ? "" : ", ") + kind;
        letters += std::string(letters.empty() ? "" : " or ") + "charindex(" + kind +
                   ", c.KzQx) > 0";
        condition += std::string(condition.empty() ? "" : "\nand ") + "((" + right.Column +
                     " in " + codes + " and " + listed + ") or (" + right.Column + " not in " +
                     codes + " and not " + listed + "))";
    }
    const std::string none = "not exists (select 1 from dbo.GL_Qxkz q where q.Kzlx in (" + kinds +
                             ") and " + IsTheSessionsOperator("q.UserID") + ")\n" +
                             "and not exists (select 1 from dbo.GL_CZY c where (" + letters +
                             ") and " + IsTheSessionsOperator("c.ID") + ")";
    return "create view [" + sqlserver::UsersViewName(table) + "] as select * from dbo." + table +
           " where\ncase when " + none + "\nthen 1 when " + condition +
           "\nthen 1 else 0 end = 1\nwith check option";
}

// The statement an object was made with, as the set keeps it (in pieces, in order).
std::string DefinitionText(TServerDatabase& database, const std::string& object) {
    std::string text;
    const sqlserver::BatchResult result =
        database.Execute("select text from syscomments where id = object_id(" + Quoted(object) +
                         ") order by colid");
    if (const sqlserver::ResultSet* rows = result.FirstResultSet())
        for (const auto& row : rows->rows)
            if (const auto* piece = row.empty() ? nullptr : std::get_if<std::string>(&row[0]))
                text += *piece;
    return text;
}

// Makes an object of the set with today's text where it is missing, was made with another
// text (by an earlier server) or is stale (a view whose columns are no longer its table's).
void KeepDefinitionInStep(TServerDatabase& database, const std::string& kind,
                          const std::string& object, const std::string& text, bool stale) {
    if (!stale && DefinitionText(database, object) == text) return;
    if (Any(database, "select 1 where object_id(" + Quoted(object) + ") is not null"))
        database.Execute("drop " + kind + " [" + object + "]");
    database.Execute(text);
}

// Each users' view that is missing, whose columns are no longer its table's, or that was made
// with another text than today's (a set the server kept before).
void MakeUsersViews(TServerDatabase& database) {
    if (!Any(database, "select 1 where object_id('GL_Qxkz') is not null and exists (select 1 "
                       "from syscolumns where id = object_id('GL_CZY') and name = 'KzQx')"))
        return;
    auto columns = [&](const std::string& object) {
        return Column(database,
                      "select name + ' ' + str(xtype) + str(length) + str(xprec) + str(xscale) "
                      "from syscolumns where id = object_id(" +
                          Quoted(object) + ") order by colid");
    };
    for (const char* table : UsersViewTables()) {
        const std::string view = sqlserver::UsersViewName(table);
        if (!Any(database, "select 1 where object_id(" + Quoted(table) + ") is not null")) continue;
        KeepDefinitionInStep(database, "view", view, UsersViewText(table),
                             columns(view) != columns(table));
    }
}

// The business month's guard, where the set keeps the month and the function rights: missing,
// or made with another text than today's (a set the server kept before).
void MakeBusinessMonthGuard(TServerDatabase& database) {
    if (Any(database, "select 1 where object_id('FA_RQ') is not null and object_id('GL_GnQx') is "
                      "not null"))
        KeepDefinitionInStep(database, "trigger", BusinessMonthGuard, BusinessMonthGuardText(),
                             false);
}

// What every operator's user of the set shares: the password column is read by none of them,
// and every procedure is theirs to run (those of guarded functions are denied user by user).
void KeepSetInStep(TServerDatabase& database) {
    const std::string stamp = SetStamp(database);
    {
        std::lock_guard guard(givenLock);
        if (givenToSet.count(stamp)) return;
    }
    std::string batch;
    if (Any(database, "select 1 from syscolumns where id = object_id('GL_CZY') and name = "
                      "'password'"))
        batch += "deny select (password) on GL_CZY to public\n";
    for (const std::string& procedure :
         Column(database, "select name from sysobjects where type = 'P' order by name"))
        batch += "grant execute on " + procedure + " to public\n";
    if (!batch.empty()) database.Execute(batch);
    std::lock_guard guard(givenLock);
    givenToSet.insert(stamp);
}

// The denials and their revocations that make the user's grants follow his function rights;
// the tables he sees through their users' views are denied to him.
std::string GuardStatements(TServerDatabase& database, const std::string& user,
                            const std::set<int>& rights) {
    std::string batch;
    for (const char* table : UsersViewTables())
        if (Any(database, "select 1 where object_id(" +
                              Quoted(sqlserver::UsersViewName(table)) + ") is not null"))
            batch += "deny select, insert, update, delete on " + std::string(table) + " to " +
                     user + "\n";
    for (const TGuardedObject& object : GuardedObjects()) {
        const std::string name = object.Name;
        if (!Any(database, "select 1 where object_id(" + Quoted(name) + ") is not null")) continue;
        const bool holds = std::any_of(object.Rights.begin(), object.Rights.end(),
                                       [&](int right) { return rights.count(right) > 0; });
        if (object.Procedure) {
            batch += (holds ? "revoke execute on " + name + " from " : "deny execute on " + name +
                                                                           " to ") +
                     user + "\n";
            continue;
        }
        std::string columns;
        for (const std::string& column :
             Column(database, "select name from syscolumns where id = object_id(" + Quoted(name) +
                                  ") order by colid")) {
            const bool open = std::any_of(object.OpenColumns.begin(), object.OpenColumns.end(),
                                          [&](const char* c) { return base::SameText(c, column); });
            if (!open) columns += (columns.empty() ? "" : ", ") + column;
        }
        const std::string what = holds ? "revoke " : "deny ";
        const std::string to = holds ? " from " : " to ";
        batch += what + "insert, delete on " + name + to + user + "\n";
        if (!columns.empty()) batch += what + "update (" + columns + ") on " + name + to + user + "\n";
    }
    return batch;
}

// The user without a login in the set, with the roles that give what the windows do, and in
// the system database, where it reads the registry of sets only.
void KeepUserInStep(TServerDatabase& database, const std::string& user, bool& made) {
    made = false;
    const std::string set = Column(database, "select db_name()").at(0);
    if (!Any(database, "select 1 from sysusers where name = " + Quoted(user))) {
        database.Execute("exec sp_adduser null, " + Quoted(user) + "\n"
                         "exec sp_addrolemember 'db_datareader', " + Quoted(user) + "\n"
                         "exec sp_addrolemember 'db_datawriter', " + Quoted(user) + "\n"
                         "exec sp_addrolemember 'db_ddladmin', " + Quoted(user));
        made = true;
    }
    if (Any(database, "select 1 from master..sysdatabases where name = 'TavoSys'") &&
        !Any(database, "select 1 from TavoSys..sysusers where name = " + Quoted(user))) {
        database.Execute("use TavoSys\nexec sp_adduser null, " + Quoted(user) +
                         "\ngrant select on TavoGL to [" + user + "]\nuse [" + set + "]");
        made = true;
    }
}

}  // namespace

const std::vector<TGuardedObject>& GuardedObjects() {
    // The vouchers are made, checked, posted, voided and deleted by the ledger's voucher
    // functions (44, 46, 47, 143, 144), the card and voucher windows of the fixed-asset client
    // and the voucher and cost-allocation windows of the payroll client.
    static const std::vector<int> vouchers{44,   46,   47,   143,  144,  1026, 1029,
                                           1033, 1040, 1041, 1525, 1527, 1535, 1559};
    static const std::vector<TGuardedObject> objects{
        // An operator marks himself in use (syzt) at every login and end of work.
        {"GL_CZY", false, OperatorManagerRights(), {"syzt"}},
        {"GL_GnQx", false, OperatorManagerRights(), {}},
        {"GL_Qxkz", false, OperatorManagerRights(), {}},
        {"GL_PzQx", false, OperatorManagerRights(), {}},
        {"GL_Pzml", false, vouchers, {}},
        {"GL_Pznr", false, vouchers, {}},
        {"GL_Pzflmx", false, vouchers, {}},
        // The undo of the fixed-asset close: its period close right.
        {"FA_UNCLOSE", true, {FixedAssetCloseRight}, {}},
        // A pay run's month row is added by the close and by a new wage category (1500), taken
        // away by the undo and by a category's deletion, brought in by the data import (1533);
        // its parameters and marks are set by the parameter window, the calculation and the
        // vouchers.
        {"GZ_Month", false, {1529, 1500, PayrollImportRight}, {"klbz", "klsz", "yhdf", "ksbz", "ykl", "pzbz"}},
    };
    return objects;
}

const std::vector<const char*>& UsersViewTables() {
    static const std::vector<const char*> tables{"GZ_GZ", "GZ_Zyxx"};
    return tables;
}

const std::vector<TDataRight>& DataRights() {
    // Departments, employee types and employees.
    static const std::vector<TDataRight> rights{{"0", "bmdm"}, {"L", "lxdm"}, {"2", "zydm"}};
    return rights;
}

void KeepUsersViewsInStep(TServerDatabase& database) {
    std::lock_guard keeping(keepingLock);
    MakeUsersViews(database);
}

std::string SessionsOperatorId() {
    // The text after the name's last '_', made an int where it is digits (with a '-' before
    // them or not) within the range of int: no other text is converted, so that no user's name
    // makes the condition fail.
    const std::string tail =
        "select case when charindex('_', n) > 0 then right(n, charindex('_', reverse(n)) - 1) "
        "end as t from (select rtrim(user_name()) as n) n";
    return "(select case when t like '[0-9]%' and t not like '%[^0-9]%' and (len(t) < 10 or "
           "len(t) = 10 and t <= '2147483647') then convert(int, t) when t like '-[0-9]%' and "
           "substring(t, 2, 11) not like '%[^0-9]%' and (len(t) < 11 or len(t) = 11 and t <= "
           "'-2147483648') then convert(int, t) end from (" +
           tail + ") t)";
}

const std::vector<int>& OperatorManagerRights() {
    // The ledger's operator function and either client's operator management.
    static const std::vector<int> rights{119, 1059, 1531};
    return rights;
}

std::string OperatorUserName(const std::string& databaseKey, int operatorId) {
    std::string name = "operator_";
    for (char c : databaseKey)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name.substr(0, 100) + "_" + std::to_string(operatorId);
}

std::string KeepOperatorInStep(TServerDatabase& database, const std::string& databaseKey,
                               int operatorId) {
    const std::string login = OperatorUserName(databaseKey, operatorId);
    std::lock_guard keeping(keepingLock);
    KeepSetInStep(database);
    MakeBusinessMonthGuard(database);
    MakeUsersViews(database);
    bool made = false;
    KeepUserInStep(database, login, made);
    const std::string stamp = SetStamp(database) + "\n";
    const std::string batch =
        GuardStatements(database, "[" + login + "]", FunctionRights(database, operatorId));
    if (!made && Given(givenToLogin, login) == stamp + batch) return login;
    if (!batch.empty()) database.Execute(batch);
    std::lock_guard guard(givenLock);
    givenToLogin[login] = stamp + batch;
    return login;
}

void KeepOperatorsInStep(TServerDatabase& database, const std::string& databaseKey) {
    for (const std::string& id : Column(database, "select ID from GL_CZY where type = '1'"))
        KeepOperatorInStep(database, databaseKey, std::stoi(id));
}

bool HoldsFunctionRight(TServerDatabase& database, int operatorId, const std::vector<int>& rights) {
    const std::set<int> held = FunctionRights(database, operatorId);
    return std::any_of(rights.begin(), rights.end(),
                       [&](int right) { return held.count(right) > 0; });
}

}  // namespace acctserver
