/*
 * Keeps operators and work groups, which share the table GL_CZY and differ by its type column, in
 * step with their rows in the rights tables, by sending SQL text over the connection. Queries go
 * through Select and one provider, changes through another. UpdateOperator and RenameGroup send a
 * single update directly; the other changes run inside a transaction. Rights statements arrive as
 * one text joined by carriage returns and are cut into single statements before they run. A new
 * row's ID is known only after its insert, so NewRow takes the statements that follow as a
 * function of that ID.
 */
#include "common/rights/operatorstore.h"

#include <functional>

#include "common/session/datamodulepubvexo.h"
#include "common/session/statementtransaction.h"
#include "platform/base/exceptions.h"
#include "platform/base/passwordhash.h"
#include "platform/base/strutils.h"
#include "platform/data/clientdataset.h"

namespace common {

namespace {

std::string Id(int id) {
    return std::to_string(id);
}

// Statement texts of several statements joined by carriage returns, cut into the statements.
std::vector<std::string> Statements(const std::string& text) {
    // "delete ...\r insert ...\r" gives two statements: blanks around each are trimmed, and the
    // empty piece after the last carriage return is dropped. A carriage return is a separator
    // wherever it stands, also within a quoted value.
    std::vector<std::string> result;
    std::string piece;
    for (char c : text) {
        if (c == '\r') {
            if (!base::Trim(piece).empty()) result.emplace_back(base::Trim(piece));
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!base::Trim(piece).empty()) result.emplace_back(base::Trim(piece));
    return result;
}

}  // namespace

// The connection is only borrowed and must outlive the store. The client fixes both provider names
// here, and they point to literals, so nothing has to be freed.
TOperatorStore::TOperatorStore(data::TCustomRemoteServer* connection, TRightsClient client)
    : connection_(connection),
      client_(client),
      selectProvider_(client == TRightsClient::Payroll ? "ProviderStaticFume" : "ProviderSelect"),
      statementProvider_(client == TRightsClient::Payroll ? "ProviderDynamicFume"
                                                          : "ProviderSave") {}

void TOperatorStore::Select(data::TClientDataSet& dataSet, const std::string& sql) const {
    dataSet.Close();
    BindToProvider(dataSet, connection_, selectProvider_);
    // The query text travels as the request itself, and the answer is loaded into the caller's
    // data set, replacing what it held.
    dataSet.SetData(dataSet.DataRequest(data::Variant(sql)));
}

void TOperatorStore::Run(const std::string& text) const {
    // The data set serves only to carry the request; what comes back is not kept.
    data::TClientDataSet statement;
    BindToProvider(statement, connection_, statementProvider_);
    statement.DataRequest(data::Variant(text));
}

std::vector<TUserRow> TOperatorStore::ReadUsers() const {
    data::TClientDataSet rows;
    Select(rows, "select ID,name,grpScript,type,groupID,syzt,KzQx from GL_CZY");
    std::vector<TUserRow> users;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        TUserRow u;
        u.ID = rows.FieldByName("ID").AsInteger();
        u.Name = FieldText(rows, "name");
        u.GrpScript = FieldText(rows, "grpScript");
        const std::string type = FieldText(rows, "type");
        // An empty type counts as '0', so such a row is taken for a work group; an empty syzt
        // likewise reads as not in use.
        u.Type = type.empty() ? '0' : type[0];
        u.GroupID = rows.FieldByName("groupID").AsInteger();
        const std::string syzt = FieldText(rows, "syzt");
        u.Syzt = syzt.empty() ? '0' : syzt[0];
        u.KzQx = rows.FieldByName("KzQx").AsString();
        users.push_back(std::move(u));
    }
    return users;
}

void TOperatorStore::InTransaction(const std::vector<std::string>& statements) const {
    std::vector<std::string> each;
    // One text may hold several statements, so the list is flattened first, keeping its order,
    // which the callers rely on.
    for (const std::string& text : statements)
        for (std::string& statement : Statements(text)) each.push_back(std::move(statement));
    RunInTransaction(connection_, statementProvider_, each);
}

void TOperatorStore::RunEach(const std::string& text) const {
    // One request a statement, so that every failure the server reports is seen.
    for (const std::string& statement : Statements(text)) Run(statement);
}

void TOperatorStore::InTransaction(const std::function<void()>& change) const {
    // The qualifier is needed: inside the class the plain name finds only the members, which hide
    // the function of the namespace.
    common::InTransaction(connection_, statementProvider_, change);
}

int TOperatorStore::IdOfName(const std::string& name) const {
    data::TClientDataSet row;
    Select(row, "select ID from GL_CZY where name=" + base::QuotedStr(name));
    // Within NewRow this exception leaves the transaction's function, so the insert before it is
    // not kept either.
    if (row.Eof()) throw base::EDatabaseError("GL_CZY: " + name);
    return row.FieldByName("ID").AsInteger();
}

int TOperatorStore::NewRow(const std::string& name, const std::string& script,
                           const std::string& hash, char type, int groupID,
                           const TFollowing& after) const {
    // The number is the server's, read inside the insert itself; the name is unique, so the
    // new row is found by it before the transaction ends.
    const std::string next = "isnull(max(ID),0)+1";
    // An aggregate without grouping yields exactly one row even from an empty table, so one row is
    // inserted and its ID is then 1. A negative groupID puts the same expression into both
    // columns: with a highest ID of 8, a top-level group gets ID 9 and groupID 9.
    const std::string insert =
        "insert into GL_CZY (ID,name,grpScript,password,type,groupID,syzt,KzQx) select " + next +
        "," + base::QuotedStr(name) + "," + base::QuotedStr(script) + "," + base::QuotedStr(hash) +
        ",'" + std::string(1, type) + "'," + (groupID < 0 ? next : Id(groupID)) + ",'0'," +
        base::QuotedStr(std::string(12, ' ')) + " from GL_CZY";
    int id = 0;
    // Insert, lookup and following statements share the transaction, so a failed copy of rights
    // leaves no new row behind. The ID is returned only once all of it has succeeded.
    InTransaction([&] {
        Run(insert);
        id = IdOfName(name);
        for (const std::string& text : after(id)) RunEach(text);
    });
    return id;
}

int TOperatorStore::AddOperator(const std::string& name, const std::string& password,
                                int groupID) const {
    // The function refers to the parameters by reference, which holds because NewRow calls it
    // before returning.
    return NewRow(name, " ", base::HashOperatorPassword(password), '1', groupID, [&](int id) {
        return std::vector<std::string>{InheritRightsStatements(groupID, id, client_),
                                        "update GL_CZY set syzt='1' where ID=" + Id(groupID)};
    });
}

int TOperatorStore::AddGroup(const std::string& name, const std::string& script,
                             int parentID) const {
    // A group has no password to hash and stores blanks in that column; an empty script is stored
    // as one blank.
    return NewRow(
        name, script.empty() ? " " : script, std::string(12, ' '), '0', parentID, [&](int id) {
            // A top-level group has nobody to inherit from.
            if (parentID < 0) return std::vector<std::string>{};
            return std::vector<std::string>{InheritRightsStatements(parentID, id, client_),
                                            "update GL_CZY set syzt='1' where ID=" + Id(parentID)};
        });
}

void TOperatorStore::UpdateOperator(int id, const std::string& name,
                                    const std::string& password) const {
    // An empty password means unchanged, so the column is then left out of the update. The test on
    // type keeps a group's ID from matching a row.
    std::string set = "name=" + base::QuotedStr(name);
    if (!password.empty())
        set += ",password=" + base::QuotedStr(base::HashOperatorPassword(password));
    Run("update GL_CZY set " + set + " where ID=" + Id(id) + " and type='1'");
}

void TOperatorStore::RenameGroup(int id, const std::string& name, const std::string& script) const {
    Run("update GL_CZY set name=" + base::QuotedStr(name) + ",grpScript=" +
        base::QuotedStr(script.empty() ? " " : script) + " where ID=" + Id(id) + " and type='0'");
}

void TOperatorStore::ChangeGroup(int operatorID, int groupID) const {
    // The inherited rights replace those the operator held in the tables copied for this client;
    // for payroll that is the function rights alone.
    InTransaction({"update GL_CZY set groupID=" + Id(groupID) + " where ID=" + Id(operatorID),
                   "update GL_CZY set syzt='1' where ID=" + Id(groupID),
                   InheritRightsStatements(groupID, operatorID, client_)});
}

void TOperatorStore::DeleteOperator(int id) const {
    data::TClientDataSet row;
    Select(row, "select groupID from GL_CZY where ID=" + Id(id));
    // The group has to be read before the delete, as the row that names it is then gone. Without a
    // row, -1 makes the last update match nothing, since IDs start at 1.
    const int group = row.Eof() ? -1 : row.FieldByName("groupID").AsInteger();
    // A top-level group names itself as its group, so its own row is excluded from the search for
    // members. If group 3 holds only operator 7, deleting 7 leaves no other row with groupID 3 and
    // the mark becomes '0'; a subgroup under 3 would keep it.
    InTransaction(
        {"delete from GL_CZY where ID=" + Id(id) + " and type='1'", DeleteUserRightsStatements(id),
         "update GL_CZY set syzt='0' where ID=" + Id(group) +
             " and type='0' and not exists (select * from GL_CZY m where m.groupID=" + Id(group) +
             " and m.ID<>" + Id(group) + ")"});
}

void TOperatorStore::DeleteGroup(int id) const {
    InTransaction({"delete from gl_czy where id=" + Id(id) + " and type='0'",
                   DeleteUserRightsStatements(id)});
}

void TOperatorStore::AgreeFunctionRights(int groupID, const std::set<int>& granted,
                                         const std::set<int>& withdrawn,
                                         const std::vector<int>& members) const {
    std::vector<std::string> statements;
    // Withdrawals come before grants, so an ID in both sets ends up granted. The insert skips a
    // grant already held, so repeating one adds no second row.
    for (int gn : withdrawn)
        statements.push_back("delete from GL_GNQX where UserID=" + Id(groupID) +
                             " and GnID=" + Id(gn));
    for (int gn : granted)
        statements.push_back("insert into GL_GNQX (UserID,GnID) select " + Id(groupID) + "," +
                             Id(gn) + " where not exists (select * from GL_GNQX where UserID=" +
                             Id(groupID) + " and GnID=" + Id(gn) + ")");
    // The copies must come after the group's own changes, because they read the group's rows as
    // those statements left them.
    for (int member : members)
        statements.push_back(client_ == TRightsClient::Payroll
                                 ? InheritRightsStatements(groupID, member, client_)
                                 : InheritFunctionRightsStatements(groupID, member));
    InTransaction(statements);
}

void TOperatorStore::SaveDataRights(int user, char kind, const std::vector<std::string>& codes,
                                    const std::string& kzqx) const {
    const std::string k = base::QuotedStr(std::string(1, kind));
    std::vector<std::string> statements;
    for (const std::string& code : codes)
        statements.push_back("insert into GL_QXKZ (UserID,Kzlx,Kzdm) select " + Id(user) + "," + k +
                             "," + base::QuotedStr(code) +
                             " where not exists (select * from GL_QXKZ where UserID=" + Id(user) +
                             " and Kzlx=" + k + " and Kzdm=" + base::QuotedStr(code) + ")");
    // The letters are saved in the same transaction as the codes, so one is never stored without
    // the other.
    statements.push_back("update GL_CZY set KzQx=" + base::QuotedStr(kzqx) +
                         " where ID=" + Id(user));
    InTransaction(statements);
}

void TOperatorStore::DeleteDataRights(int user, char kind, const std::vector<std::string>& codes,
                                      const std::string& kzqx) const {
    std::vector<std::string> statements;
    // Codes are compared by their beginning: "10" has length 2 and removes "10" and "1001", but
    // not "11" or "2010".
    for (const std::string& code : codes)
        statements.push_back(
            "delete from GL_QXKZ  where kzlx=" + base::QuotedStr(std::string(1, kind)) +
            " and UserID=" + Id(user) + " and left(kzdm," + Id(static_cast<int>(code.size())) +
            ")=" + base::QuotedStr(code));
    statements.push_back("update GL_CZY set KzQx=" + base::QuotedStr(kzqx) +
                         " where ID=" + Id(user));
    InTransaction(statements);
}

}  // namespace common
