#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/rights/rightstatements.h"

namespace data {
class TCustomRemoteServer;
class TClientDataSet;
}  // namespace data

namespace common {

// One row of GL_CZY as the operator window keeps it; the password column is never read.
struct TUserRow {
    int ID = 0;
    std::string Name;
    std::string GrpScript;
    char Type = '0';  // '0' work group, '1' operator
    int GroupID = 0;
    char Syzt = '0';
    std::string KzQx;
    bool IsGroup() const { return Type == '0'; }
};

// The operators, work groups and their rights in an account set, over the client's connection.
// Every change that touches more than one row runs in one transaction of the connection's
// session: it is applied whole or not at all, and a failure raises with the server's message.
// New IDs are taken by the server inside the change (the highest ID plus one, 1 for an empty
// table), so that two stations adding at once never get the same number.
class TOperatorStore {
public:
    TOperatorStore(data::TCustomRemoteServer* connection, TRightsClient client);

    TRightsClient Client() const { return client_; }
    std::vector<TUserRow> ReadUsers() const;
    // A query's answer through the window's select provider.
    void Select(data::TClientDataSet& dataSet, const std::string& sql) const;
    // Statements through the window's statement provider, in one request.
    void Run(const std::string& text) const;

    // A new operator in a group, with a copy of the group's rights; the group is marked in use.
    // Returns the new ID.
    int AddOperator(const std::string& name, const std::string& password, int groupID) const;
    // A new work group under a parent (-1: a top-level group, which holds its own ID), with a
    // copy of the parent's rights. Returns the new ID.
    int AddGroup(const std::string& name, const std::string& script, int parentID) const;
    // An operator's name and, when one is given, the hash of his new password.
    void UpdateOperator(int id, const std::string& name, const std::string& password) const;
    void RenameGroup(int id, const std::string& name, const std::string& script) const;
    // Moves an operator to another group and gives him that group's rights.
    void ChangeGroup(int operatorID, int groupID) const;
    // Deletes an operator with his rights; his group's in-use mark drops when he was its last
    // member.
    void DeleteOperator(int id) const;
    void DeleteGroup(int id) const;
    // Sets a group's function grants (GL_GN IDs added and removed) and then hands the group's
    // function and voucher rights to the members given; nothing is copied when the grants
    // cannot be saved.
    void AgreeFunctionRights(int groupID, const std::set<int>& granted,
                             const std::set<int>& withdrawn, const std::vector<int>& members) const;
    // A user's data-rights codes of a kind become `codes`, and his direction letters `kzqx`.
    void SaveDataRights(int user, char kind, const std::vector<std::string>& codes,
                        const std::string& kzqx) const;
    // Deletes the codes given and every code below them of a kind, and sets the letters.
    void DeleteDataRights(int user, char kind, const std::vector<std::string>& codes,
                          const std::string& kzqx) const;

private:
    // The statements that follow a new row, given its ID.
    using TFollowing = std::function<std::vector<std::string>(int id)>;

    // Runs the change inside one transaction; rolls back and raises on the first failure.
    void InTransaction(const std::function<void()>& change) const;
    void InTransaction(const std::vector<std::string>& statements) const;
    void RunEach(const std::string& text) const;
    int IdOfName(const std::string& name) const;
    int NewRow(const std::string& name, const std::string& script, const std::string& hash,
               char type, int groupID, const TFollowing& after) const;

    data::TCustomRemoteServer* connection_;
    TRightsClient client_;
    const char* selectProvider_;
    const char* statementProvider_;
};

}  // namespace common
