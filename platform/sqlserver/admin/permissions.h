#pragma once

#include <optional>
#include <set>
#include <tuple>
#include <string>

#include "platform/sqlserver/storage/connection.h"

// The server's permission model, small as the suite needs it:
//
// - A `sysadmin` login (syslogins.sysadmin) may do everything, everywhere.
// - A login may use a database when it is sysadmin, owns it (sysdatabases.sid, set by CREATE
//   DATABASE and sp_changedbowner) or is one of its users (sp_adduser). master and tempdb take
//   every login, as guest.
// - In a database, its owner (dbo) and the members of db_owner have every right there; members
//   of db_ddladmin may define objects. Any other user reads the system tables, and a user table,
//   view or procedure only through a grant: GRANT/DENY on the object to the user or to public,
//   or the roles db_datareader, db_datawriter, db_denydatareader and db_denydatawriter. A denial
//   outweighs a grant. Writing a table needs reading it too. A column denied to the user or to
//   public (DENY SELECT (column) ON table) is read by no statement of the user, and `*` leaves
//   it out; one denied for UPDATE is set by no UPDATE of his.
// - A user who is not dbo defines no procedure, trigger or view (they act as their database's
//   owner), and a table, its indexes and rows are defined over (ALTER, DROP, TRUNCATE, an index)
//   only by a user who may update and delete its rows.
// - master's login table is read by sysadmin logins only.
// - A statement inside a procedure or a trigger passes unchecked on the objects of the database
//   that keeps the module: they and the module are one owner's (its dbo's), and whoever may run
//   the module may do what it does with them. On any other database's objects, and in a text
//   run by EXEC, it is checked as the caller's own. A module whose database's owner is no
//   sysadmin acts for the server in nothing (logins, server roles, devices, databases), even
//   when a sysadmin runs it or fires it.
// - master's system tables are written by the server's own procedures (sp_addlogin, ...) only:
//   an INSERT, UPDATE or DELETE of one, or a definition over one, is refused whoever asks.
//
// Grants and role memberships live in each database's sysprotects and sysmembers, which the
// first GRANT or sp_addrolemember makes; a database without them has neither.
namespace sqlserver {

enum class Right { Select = 193, Insert = 195, Delete = 196, Update = 197, Execute = 224 };
// The word of a right in messages and in GRANT: "SELECT", ...
const char* RightName(Right right);

// The fixed database roles that carry rights, by their user ids.
constexpr int kDbOwner = 16384, kDbDdlAdmin = 16387, kDbDataReader = 16390, kDbDataWriter = 16391,
              kDbDenyDataReader = 16392, kDbDenyDataWriter = 16393;
// The id of a fixed role by its name (any case), 0 when it is none of the above.
int FixedRoleId(const std::string& name);

// A login's standing in one database.
// What ends the name of a table's users' view: the view through which a session acting as a
// user sees the table (SessionImpl::UsersViewOf).
inline constexpr const char* UsersViewSuffix = "$users";

struct DatabaseRights {
    bool dbo = false;  // every right in the database
    bool ddl = false;  // may create, alter and drop objects
    int uid = 2;       // the user's id in sysusers; guest's without a user
    bool readAll = false, writeAll = false, denyRead = false, denyWrite = false;
    // The columns denied to the user or public: the object's id, the right (SELECT or UPDATE)
    // and the column's catalog key.
    std::set<std::tuple<int, int, std::string>> deniedColumns;
};

bool IsSysadmin(Connection& connection, const std::string& login);
// The login's rights in the database (storage schema `schema`, attached), nullopt when the login
// may not use it.
std::optional<DatabaseRights> ReadDatabaseRights(Connection& connection, const std::string& login,
                                                 const std::string& database,
                                                 const std::string& schema);
// The rights of a database user without a login (sp_adduser NULL, 'name') whose session a
// sysadmin or the database's owner opened (Server::LoginFor): every right in tempdb, a guest's
// in master, nullopt in a database without such a user of that name.
std::optional<DatabaseRights> ReadUserRights(Connection& connection, const std::string& user,
                                             const std::string& database,
                                             const std::string& schema);
// Whether the rights allow `right` on the object `id` of the database; `system` for a system
// table, which every user may read.
bool Allows(Connection& connection, const std::string& schema, const DatabaseRights& rights, int id,
            bool system, Right right);

// Whether the rights let the user read (Select) or set (Update) a column of the object `id`.
bool AllowsColumn(const DatabaseRights& rights, int id, const std::string& column, Right right);

// Makes the database's grant and membership tables when they are missing.
void EnsurePermissionTables(Connection& connection, const std::string& schema);

// The permission errors, as the server words them.
[[noreturn]] void ThrowObjectPermission(Right right, const std::string& object,
                                        const std::string& database);
[[noreturn]] void ThrowStatementPermission(const std::string& statement,
                                           const std::string& database);
// master's system tables are written by the server's own procedures only, never by a statement.
[[noreturn]] void ThrowSystemCatalogWrite();
[[noreturn]] void ThrowNoDatabaseUser(const std::string& login, const std::string& database);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_ADMIN
#error "admin/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
