#pragma once

#include <string>
#include <vector>

#include "acctserver/database.h"

namespace acctserver {

// What an operator may do is held by the database server, whatever a client sends. Each
// operator of an account set acts as a database user of his set without a login
// (OperatorUserName): only the server opens a session as that user, for him, once his password
// matched (sqlserver::Server::LoginFor). The user reaches no other database but the system
// database, where a user of its name reads the registry of sets and nothing else.
// In his set the user reads and writes what the clients' windows read and write (the roles
// db_datareader, db_datawriter and db_ddladmin, and EXECUTE on every procedure), except:
//
// - the password column of the operator table, which no operator's statement reads (the check
//   of a password is the server's CheckOperator);
// - the objects below, which he writes or runs only while he holds one of their function rights
//   (GL_GnQx); without one, a denial outweighs the roles. A table's denial covers INSERT and
//   DELETE and an UPDATE of any column but those left open;
// - the fixed-asset business month, which moves to another month only by a statement of an
//   operator holding the close right or the import's (a trigger of the set,
//   BusinessMonthGuard).
//
// - the payroll's wage rows and employee lists (UsersViewTables), which he reads and writes
//   through their users' views (sqlserver::UsersViewName): the rows his data rights give him,
//   by department, employee type and employee, as the operator window keeps them (GL_Qxkz and
//   the mode letters of GL_CZY.KzQx). The table itself is denied to him; his statements that
//   name it reach the view, whose check refuses a row outside his rights.
//
// The grants follow the rights each time the operator logs in, and whenever a statement of an
// operator who manages operators has run (the operator window changes rights that way). The
// data rights hold at once: the views read them as they stand.
struct TGuardedObject {
    const char* Name;  // a table or a procedure of the set
    bool Procedure;    // EXECUTE; else the table's writes
    std::vector<int> Rights;
    std::vector<const char*> OpenColumns;  // columns of a guarded table every operator updates
};
const std::vector<TGuardedObject>& GuardedObjects();

// The function rights of managing operators and their rights, in the ledger and either client.
const std::vector<int>& OperatorManagerRights();
// The fixed-asset month-end close and its undo.
inline constexpr int FixedAssetCloseRight = 1055;
// The fixed-asset data import, which brings a company's business month in with its data.
inline constexpr int FixedAssetImportRight = 1057;
// The trigger that keeps the fixed-asset business month (FA_RQ) in another month than the open
// one to the operators holding FixedAssetCloseRight or FixedAssetImportRight; a set's trigger of
// another text (an earlier server's) is made again at the next login.
inline constexpr const char* BusinessMonthGuard = "TG_FA_RQ_Month";
// The function right of defining wage items (the payroll module's AddWageItem, ChangeWageItem).
inline constexpr int WageItemsRight = 1514;
// The payroll data import, which brings pay runs in and adds the custom items' columns its
// files name (AddWageItem).
inline constexpr int PayrollImportRight = 1533;

// The tables seen through their users' views, and the data rights that limit their rows: the
// right's kind (GL_Qxkz.Kzlx) and the column it limits.
struct TDataRight {
    const char* Kind;
    const char* Column;
};
const std::vector<const char*>& UsersViewTables();
const std::vector<TDataRight>& DataRights();
// Makes each users' view that is missing, no longer has its table's columns (a wage item's
// column added since) or has another text than the one made today; runs on a connection of the
// server's own login to the set.
void KeepUsersViewsInStep(TServerDatabase& database);

// An SQL expression: the operator ID the session's user's name ends in (OperatorUserName), NULL
// where the name ends in no ID. Any ID a user's name ends in is this one.
std::string SessionsOperatorId();

// The database user an operator of a set acts as: named by the set's database name as the
// server spells it (case folded) and the operator's ID.
std::string OperatorUserName(const std::string& databaseKey, int operatorId);

// Makes the operator's users when they are missing and brings his grants in step with his
// function rights, and the set's business-month guard and users' views with the texts made
// today; runs on a connection of the server's own login to the set (a sysadmin or the set's
// owner), which it leaves in the set. Returns the user's name.
std::string KeepOperatorInStep(TServerDatabase& database, const std::string& databaseKey,
                               int operatorId);
// The same for every operator of the set.
void KeepOperatorsInStep(TServerDatabase& database, const std::string& databaseKey);

// Whether the operator holds any of the function rights, as GL_GnQx holds them now; false when
// the set keeps no rights.
bool HoldsFunctionRight(TServerDatabase& database, int operatorId, const std::vector<int>& rights);

}  // namespace acctserver
