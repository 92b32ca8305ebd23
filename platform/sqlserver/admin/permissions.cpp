/*
 * Works out what a login or user may do in a database and answers questions about single objects
 * and columns. Rights are gathered once into a DatabaseRights value from ownership, the user's row
 * in sysusers, role memberships and column denials; Allows then combines that value with the
 * object's permission rows, which it queries at each call. Throughout, dbo passes before anything
 * else is looked at, and a denial outweighs a grant. The permission tables are created on first
 * use, so reading code must cope with their absence.
 */
#include "platform/sqlserver/admin/permissions.h"

#include "platform/sqlserver/catalog/catalog.h"
#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/functions/convert.h"

namespace sqlserver {
namespace {

// Permission tables are missing until EnsurePermissionTables has run for the database, and SQLite
// raises an error for a SELECT on a missing table, so readers ask here first.
bool HasTable(Connection& c, const std::string& schema, const char* table) {
    return !c.Rows("SELECT 1 FROM " + QuoteName(schema) + ".sqlite_master WHERE name = ?1",
                   {std::string(table)})
                .empty();
}

// The user's fixed roles and the columns denied to him, for the uid in `rights`.
void ReadMemberships(Connection& c, const std::string& schema, DatabaseRights& rights) {
    // Rows of uid 0 apply to all users, so they are read together with the user's own. Just the
    // denials (206) are collected, keyed by object id, action and the column name as CatalogKey
    // gives it; AllowsColumn must build the same key.
    if (HasTable(c, schema, "syscolumnprotects"))
        for (const auto& row : c.Rows("SELECT id, colname, action FROM " + QuoteName(schema) +
                                          ".syscolumnprotects WHERE protecttype = 206 AND uid IN "
                                          "(0, ?1)",
                                      {std::int64_t{rights.uid}}))
            rights.deniedColumns.emplace(static_cast<int>(IntegerOf(row[0])),
                                         static_cast<int>(IntegerOf(row[2])),
                                         CatalogKey(TextOf(row[1])));
    if (HasTable(c, schema, "sysmembers")) {
        for (const auto& row : c.Rows(
                 "SELECT groupuid FROM " + QuoteName(schema) + ".sysmembers WHERE memberuid = ?1",
                 {std::int64_t{rights.uid}})) {
            switch (IntegerOf(row[0])) {
                case kDbOwner:
                    // A member of this role is treated as dbo from here on, so Allows and
                    // AllowsColumn let him through before they look at denials.
                    rights.dbo = rights.ddl = true;
                    break;
                case kDbDdlAdmin:
                    rights.ddl = true;
                    break;
                case kDbDataReader:
                    rights.readAll = true;
                    break;
                case kDbDataWriter:
                    rights.writeAll = true;
                    break;
                case kDbDenyDataReader:
                    rights.denyRead = true;
                    break;
                case kDbDenyDataWriter:
                    rights.denyWrite = true;
                    break;
            }
        }
    }
}

}  // namespace

const char* RightName(Right right) {
    switch (right) {
        case Right::Select:
            return "SELECT";
        case Right::Insert:
            return "INSERT";
        case Right::Delete:
            return "DELETE";
        case Right::Update:
            return "UPDATE";
        case Right::Execute:
            return "EXECUTE";
    }
    return "";
}

// Returns 0 for a name that is not one of these roles, and callers use that as their test. The
// name is compared through CatalogKey, so the literals must be in the form it produces.
int FixedRoleId(const std::string& name) {
    const std::string key = CatalogKey(name);
    for (auto [id, role] :
         {std::pair{kDbOwner, "db_owner"}, std::pair{kDbDdlAdmin, "db_ddladmin"},
          std::pair{kDbDataReader, "db_datareader"}, std::pair{kDbDataWriter, "db_datawriter"},
          std::pair{kDbDenyDataReader, "db_denydatareader"},
          std::pair{kDbDenyDataWriter, "db_denydatawriter"}})
        if (key == role) return id;
    return 0;
}

// A login missing from syslogins is simply not an administrator; no error is raised.
bool IsSysadmin(Connection& c, const std::string& login) {
    auto rows = c.Rows("SELECT sysadmin FROM master.syslogins WHERE name = ?1 COLLATE SS", {login});
    return !rows.empty() && IntegerOf(rows[0][0]) != 0;
}

// An empty result means that the login may not enter the database at all, which differs from a
// value without any rights.
std::optional<DatabaseRights> ReadDatabaseRights(Connection& c, const std::string& login,
                                                 const std::string& database,
                                                 const std::string& schema) {
    DatabaseRights rights;
    const std::string key = CatalogKey(database);
    // Administrators and the login whose sid owns the database both count as dbo. ChangeDbOwner
    // takes effect through this join, since it replaces the sid in sysdatabases.
    rights.dbo =
        IsSysadmin(c, login) ||
        !c.Rows(
              "SELECT 1 FROM master.sysdatabases d JOIN master.syslogins l ON l.sid = d.sid "
              "WHERE d.name = ?1 AND l.name = ?2 COLLATE SS",
              {database, login})
             .empty();
    // In tempdb everyone is dbo. Memberships and column denials are not read for dbo, since they
    // could not change the outcome.
    if (rights.dbo || key == "tempdb") {
        rights.dbo = rights.ddl = true;
        rights.uid = 1;
        return rights;
    }
    // A login that is not in syslogins makes the inner SELECT yield NULL, which equals no sid, so
    // no user is found.
    auto users = c.Rows("SELECT uid FROM " + QuoteName(schema) +
                            ".sysusers WHERE hasdbaccess <> 0 AND sid = (SELECT sid FROM "
                            "master.syslogins WHERE name = ?1 COLLATE SS)",
                        {login});
    if (users.empty()) {
        // master takes every login as guest.
        if (key == "master") return rights;
        return std::nullopt;
    }
    rights.uid = static_cast<int>(IntegerOf(users[0][0]));
    ReadMemberships(c, schema, rights);
    return rights;
}

// Same result for a user given by name who is neither a login nor a role. With no login behind the
// name, server administration and ownership of the database are not considered; membership of
// db_owner can still make him dbo.
std::optional<DatabaseRights> ReadUserRights(Connection& c, const std::string& user,
                                             const std::string& database,
                                             const std::string& schema) {
    DatabaseRights rights;
    const std::string key = CatalogKey(database);
    if (key == "tempdb") {
        rights.dbo = rights.ddl = true;
        rights.uid = 1;
        return rights;
    }
    auto users = c.Rows("SELECT uid FROM " + QuoteName(schema) +
                            ".sysusers WHERE hasdbaccess <> 0 AND islogin = 0 AND issqlrole = 0 "
                            "AND name = ?1 COLLATE SS",
                        {user});
    if (users.empty()) {
        if (key == "master") return rights;
        return std::nullopt;
    }
    rights.uid = static_cast<int>(IntegerOf(users[0][0]));
    ReadMemberships(c, schema, rights);
    return rights;
}

// The order of the tests decides the outcome: dbo first, then reading of system objects, then the
// denying roles, and last the grants by role and by row. Without any grant the answer is no.
bool Allows(Connection& c, const std::string& schema, const DatabaseRights& rights, int id,
            bool system, Right right) {
    if (rights.dbo) return true;
    if (system && right == Right::Select) return true;
    const bool reading = right == Right::Select;
    // Leaves before the object's rows are read, so a member of db_denydatareader is refused SELECT
    // even where he was granted it by name. Execute is untouched by the reading and writing roles.
    if (right != Right::Execute && (reading ? rights.denyRead : rights.denyWrite)) return false;
    // The role that writes everything does not extend to system objects; for those a row in
    // sysprotects is needed.
    bool granted =
        right != Right::Execute && !system && (reading ? rights.readAll : rights.writeAll);
    if (HasTable(c, schema, "sysprotects")) {
        for (const auto& row : c.Rows("SELECT protecttype FROM " + QuoteName(schema) +
                                          ".sysprotects WHERE id = ?1 AND action = ?2 AND uid IN "
                                          "(0, ?3)",
                                      {std::int64_t{id}, std::int64_t{static_cast<int>(right)},
                                       std::int64_t{rights.uid}})) {
            // One denial settles it whatever the row order. If uid 5 has a 205 row and uid 0 a 206
            // row for the same object and action, the answer is no; with the 205 row alone it is
            // yes.
            if (IntegerOf(row[0]) == 206) return false;
            granted = true;
        }
    }
    return granted;
}

// True means merely that the column is not denied; whether the object itself may be used is for
// Allows to say.
bool AllowsColumn(const DatabaseRights& rights, int id, const std::string& column, Right right) {
    return rights.dbo ||
           !rights.deniedColumns.count({id, static_cast<int>(right), CatalogKey(column)});
}

// Can be called before each change, as existing tables are left alone. None of the tables has a
// unique key, so writers must delete an old row before inserting its replacement.
void EnsurePermissionTables(Connection& c, const std::string& schema) {
    c.Exec("CREATE TABLE IF NOT EXISTS " + QuoteName(schema) +
           ".sysprotects (id INTEGER, uid INTEGER, action INTEGER, protecttype INTEGER)");
    c.Exec("CREATE TABLE IF NOT EXISTS " + QuoteName(schema) +
           ".sysmembers (memberuid INTEGER, groupuid INTEGER)");
    c.Exec("CREATE TABLE IF NOT EXISTS " + QuoteName(schema) +
           ".syscolumnprotects (id INTEGER, uid INTEGER, action INTEGER, colname TEXT, "
           "protecttype INTEGER)");
}

// The owner in the message is fixed text and is not looked up for the object.
void ThrowObjectPermission(Right right, const std::string& object, const std::string& database) {
    throw SqlException(229, 14,
                       std::string(RightName(right)) + " permission denied on object '" + object +
                           "', database '" + database + "', owner 'dbo'.");
}

void ThrowStatementPermission(const std::string& statement, const std::string& database) {
    throw SqlException(262, 14, statement + " permission denied in database '" + database + "'.");
}

void ThrowSystemCatalogWrite() {
    throw SqlException(259, 16,
                       "Ad hoc updates to system catalogs are not enabled. The system "
                       "administrator must reconfigure the server to allow this.");
}

void ThrowNoDatabaseUser(const std::string& login, const std::string& database) {
    throw SqlException(
        916, 14, "Server user '" + login + "' is not a valid user in database '" + database + "'.");
}

}  // namespace sqlserver
