/*
 * Carries out GRANT, DENY and REVOKE, changes to fixed role membership and the handover of a
 * database to another login, by rewriting rows in the database's permission tables or in
 * master.sysdatabases. The paths share one shape: check the caller's standing, resolve names to
 * ids, refuse bad input with the server's numbered error, and only then change rows. A permission
 * or membership row is replaced by a DELETE followed by an INSERT, because those tables have no
 * unique key. Each change ends by raising a rights version, without which running sessions would
 * go on with the rights they had already read.
 */
#include "platform/sqlserver/admin/commands.h"
#include "platform/sqlserver/admin/permissions.h"
#include "platform/sqlserver/functions/convert.h"

// Rights on objects, database roles and owners: the statements and procedures that change what
// a login may do (admin/permissions.h holds the model).
namespace sqlserver {

// Looks a name up in the database's sysusers and returns its uid, or -1 when it is absent. With
// roles false a role also gives -1, except uid 0, which is let through; the callers that pass
// false therefore test for uid <= 0 rather than for -1 alone.
std::int64_t AdminCommands::PrincipalId(const std::string& schema, const std::string& name,
                                        bool roles) {
    auto rows = Query(
        "SELECT uid, issqlrole FROM " + QuoteName(schema) + ".sysusers WHERE name = ?1 COLLATE SS",
        {name});
    if (rows.empty()) return -1;
    const std::int64_t uid = IntegerOf(rows[0][0]);
    if (!roles && uid != 0 && IntegerOf(rows[0][1]) != 0) return -1;
    return uid;
}

// Every session of every process reads the rights in the database again: those of this
// process at their next statement, those of others at their next look at the files (the
// database's rights version, which the storage keeps in its header).
void AdminCommands::RightsChanged(const std::string& schema) {
    const std::string q = QuoteName(schema);
    const std::int64_t version = IntegerOf(Query("PRAGMA " + q + ".user_version").at(0).at(0));
    Write("PRAGMA " + q + ".user_version = " + std::to_string(version + 1), {});
    ++s_.Server().permissionChanges;
}

// The first name is the object and the rest are the users or roles. All names and rights are
// resolved before the first permission row is touched, so a statement with one bad name or one
// unfitting right changes no permission.
void AdminCommands::Permission(const AdminStmt& st) {
    RequireOwner();
    DatabaseCatalog& cat = s_.Catalog(s_.CurrentDatabase());
    const ObjectInfo* object = cat.FindObject(st.names[0]);
    if (!object) ThrowInvalidObject(st.names[0]);
    const std::string schema = cat.Schema();
    std::vector<std::int64_t> users;
    for (std::size_t i = 1; i < st.names.size(); ++i) {
        // Roles are accepted here, unlike in the role member procedures, so a right can be given
        // to uid 0, whose rows Allows applies to all users.
        const std::int64_t uid = PrincipalId(schema, st.names[i], true);
        if (uid < 0)
            throw SqlException(4604, 16, "There is no such user or group '" + st.names[i] + "'.");
        if (uid == 1) continue;  // dbo has every right already
        users.push_back(uid);
    }
    // The tables may not exist yet in this database, and the DELETE statements below, like those
    // in ColumnPermission, would fail without them.
    EnsurePermissionTables(s_.Storage(), schema);
    const std::string q = QuoteName(schema);
    // A column list goes to a table of its own. ColumnPermission raises the rights version itself,
    // so returning here does not skip that step.
    if (!st.columns.empty()) {
        ColumnPermission(st, *object, cat, users);
        return;
    }
    const bool procedure = object->type == "P";
    std::vector<Right> rights;
    for (const auto& [word, unused] : st.options) {
        // ALL depends on the kind of object: a procedure gets the one right Execute, anything else
        // gets the four data rights. It therefore cannot run into the mismatch error below.
        if (word == "all") {
            if (procedure)
                rights.push_back(Right::Execute);
            else
                rights.insert(rights.end(),
                              {Right::Select, Right::Insert, Right::Update, Right::Delete});
            continue;
        }
        const Right right = word == "select"   ? Right::Select
                            : word == "insert" ? Right::Insert
                            : word == "update" ? Right::Update
                            : word == "delete" ? Right::Delete
                                               : Right::Execute;
        // Execute fits procedures and nothing else, and the data rights fit everything but
        // procedures. The two sides differ exactly when the right does not suit the object, as
        // with SELECT on a procedure (true against false).
        if (procedure != (right == Right::Execute))
            throw SqlException(4613, 16,
                               std::string("Grantor does not have GRANT permission or the ") +
                                   RightName(right) + " permission does not apply to '" +
                                   object->name + "'.");
        rights.push_back(right);
    }
    for (const Right right : rights) {
        for (std::int64_t uid : users) {
            const std::int64_t action = static_cast<int>(right);
            // The old row goes first whatever the command. If uid 5 was denied SELECT and is now
            // granted it, the 206 row is deleted and a 205 row inserted; were the 206 row left,
            // Allows would still refuse, since one denial outweighs any grant. REVOKE stops after
            // the DELETE, leaving neither grant nor denial.
            Write("DELETE FROM " + q + ".sysprotects WHERE id = ?1 AND uid = ?2 AND action = ?3",
                  {std::int64_t{object->id}, uid, action});
            if (st.command != AdminCommand::Revoke)
                Write("INSERT INTO " + q +
                          ".sysprotects (id, uid, action, protecttype) VALUES (?1, ?2, ?3, ?4)",
                      {std::int64_t{object->id}, uid, action,
                       std::int64_t{st.command == AdminCommand::Deny ? 206 : 205}});
        }
    }
    // Reached even when dbo was the sole name given and no row was written; the sessions then
    // merely read the same rights once more.
    RightsChanged(schema);
}

// GRANT, DENY or REVOKE SELECT or UPDATE (columns) ON a table.
void AdminCommands::ColumnPermission(const AdminStmt& st, const ObjectInfo& object,
                                     DatabaseCatalog& cat, const std::vector<std::int64_t>& users) {
    // Expects Permission to have resolved the users and created the tables beforehand. The right
    // is taken from the first option.
    const Right right = st.options[0].first == "update" ? Right::Update : Right::Select;
    const std::int64_t action = static_cast<int>(right);
    const auto table = cat.FindTable(object.name);
    if (!table || object.type == "P")
        throw SqlException(4613, 16,
                           std::string("Grantor does not have GRANT permission or the ") +
                               RightName(right) + " permission does not apply to '" + object.name +
                               "'.");
    std::vector<std::string> columns;
    // Every column is looked up before any row is written, so an unknown name leaves the column
    // permissions as they were. The table's own spelling is stored, not the one typed in the
    // statement.
    for (const std::string& name : st.columns) {
        const int i = table->FindColumn(name);
        if (i < 0) ThrowInvalidColumn(name);
        columns.push_back(table->columns[static_cast<std::size_t>(i)].name);
    }
    const std::string q = QuoteName(cat.Schema());
    for (const std::string& column : columns) {
        for (std::int64_t uid : users) {
            // Same replacement as for whole objects, with the column name as part of the key: two
            // columns and three users give six DELETE statements and, unless this is a REVOKE, six
            // INSERT statements.
            Write("DELETE FROM " + q +
                      ".syscolumnprotects WHERE id = ?1 AND uid = ?2 AND action = ?3 AND colname = "
                      "?4 COLLATE SS",
                  {std::int64_t{object.id}, uid, action, column});
            if (st.command != AdminCommand::Revoke)
                Write("INSERT INTO " + q +
                          ".syscolumnprotects (id, uid, action, colname, protecttype) VALUES (?1, "
                          "?2, ?3, ?4, ?5)",
                      {std::int64_t{object.id}, uid, action, column,
                       std::int64_t{st.command == AdminCommand::Deny ? 206 : 205}});
        }
    }
    RightsChanged(cat.Schema());
}

// The first argument is the role and the second the member; both must be present, as they are read
// without a check of the count. FixedRoleId knows just the built-in roles and returns 0 for other
// names.
void AdminCommands::AddRoleMember(const std::vector<Value>& a) {
    RequireOwner();
    const std::string role = TextOf(a[0]), member = TextOf(a[1]);
    const int roleId = FixedRoleId(role);
    if (!roleId)
        throw SqlException(15014, 16,
                           "The role '" + role + "' does not exist in the current database.");
    const std::string schema = s_.Catalog(s_.CurrentDatabase()).Schema();
    const std::int64_t uid = PrincipalId(schema, member, false);
    // Covers a missing name and a role (both -1) as well as uid 0, so a role cannot become a
    // member of another role here.
    if (uid <= 0)
        throw SqlException(15410, 11,
                           "User or role '" + member + "' does not exist in this database.");
    if (uid == 1) throw SqlException(15405, 11, "Cannot use the reserved user or role name 'dbo'.");
    EnsurePermissionTables(s_.Storage(), schema);
    const std::string q = QuoteName(schema);
    // Deleting the pair first keeps a single row when the same member is added twice, since
    // sysmembers has no unique key.
    Write("DELETE FROM " + q + ".sysmembers WHERE memberuid = ?1 AND groupuid = ?2",
          {uid, std::int64_t{roleId}});
    Write("INSERT INTO " + q + ".sysmembers (memberuid, groupuid) VALUES (?1, ?2)",
          {uid, std::int64_t{roleId}});
    RightsChanged(schema);
    Info("'" + member + "' added to role '" + role + "'.");
}

void AdminCommands::DropRoleMember(const std::vector<Value>& a) {
    RequireOwner();
    const std::string role = TextOf(a[0]), member = TextOf(a[1]);
    const int roleId = FixedRoleId(role);
    if (!roleId)
        throw SqlException(15014, 16,
                           "The role '" + role + "' does not exist in the current database.");
    const std::string schema = s_.Catalog(s_.CurrentDatabase()).Schema();
    const std::int64_t uid = PrincipalId(schema, member, false);
    if (uid <= 0)
        throw SqlException(15410, 11,
                           "User or role '" + member + "' does not exist in this database.");
    // Makes the DELETE valid in a database where no role member was ever added. If the user is not
    // in the role, the DELETE matches no row and the procedure still ends with its message.
    EnsurePermissionTables(s_.Storage(), schema);
    Write("DELETE FROM " + QuoteName(schema) + ".sysmembers WHERE memberuid = ?1 AND groupuid = ?2",
          {uid, std::int64_t{roleId}});
    RightsChanged(schema);
    Info("'" + member + "' dropped from role '" + role + "'.");
}

// The current database passes to a login, which then has every right in it (dbo).
void AdminCommands::ChangeDbOwner(const std::vector<Value>& a) {
    RequireSysadmin();
    const std::string database = s_.CurrentDatabase(), login = TextOf(a[0]);
    const std::string key = CatalogKey(database);
    if (key == "master" || key == "tempdb" || key == "model")
        throw SqlException(15109, 16,
                           "Cannot change the owner of the master, model, or tempdb database.");
    // Ownership is recorded by sid, not by name; ReadDatabaseRights later joins sysdatabases to
    // syslogins on that value to recognise the owner.
    auto logins = Query("SELECT sid FROM master.syslogins WHERE name = ?1 COLLATE SS", {login});
    if (logins.empty()) throw SqlException(15007, 16, "The login '" + login + "' does not exist.");
    const std::string schema = s_.Catalog(database).Schema();
    if (!Query("SELECT 1 FROM " + QuoteName(schema) + ".sysusers WHERE sid = ?1", {logins[0][0]})
             .empty())
        throw SqlException(15110, 16,
                           "The proposed new database owner is already a user in the database.");
    Write("UPDATE master.sysdatabases SET sid = ?1 WHERE name = ?2", {logins[0][0], database});
    // The row that changed lies in master, so it is master's version that is raised, not that of
    // the database handed over.
    RightsChanged("master");
    Info("Database owner changed.");
}

}  // namespace sqlserver
