#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sqlserver/admin/adminhost.h"
#include "platform/sqlserver/errors.h"
#include "platform/sqlserver/parser/adminstatement.h"

// Server administration run on a session: devices, databases, backup and restore, DBCC and the
// system procedures (sp_...). It works on the session's own connection and state.
namespace sqlserver {

class AdminCommands {
public:
    explicit AdminCommands(AdminHost& session) : s_(session) {}

    void Run(const AdminStmt& statement);
    // Runs EXEC of a system procedure; false when the name is none of them or a procedure of
    // that name exists in the database (the user's procedure is run instead).
    bool RunSystemProcedure(const ExecuteStmt& statement);

private:
    AdminHost& s_;
    int line_ = 1;

    // Output.
    void Info(const std::string& text, int number = 0);
    void Error(int number, const std::string& text, int severity = 16);
    void Rows(std::vector<Column> columns, std::vector<std::vector<Value>> rows);
    void RequireSysadmin();
    bool IsSysadmin();
    void RequireOwner();  // of the current database

    // Reading master.
    std::vector<std::vector<Value>> Query(const std::string& sql,
                                          const std::vector<Value>& params = {});
    void Write(const std::string& sql, const std::vector<Value>& params = {});
    std::string DeviceFile(const std::string& device, const char* statement);
    std::string CanonicalDatabase(const std::string& name);
    std::int64_t DatabaseIdOf(const std::string& name);
    void RecordFiles(const std::string& database, const std::vector<DatabaseFileSpec>& files);
    static void CheckDatabaseName(const std::string& name, int line);

    // databases.cpp
    void DiskInit(const AdminStmt& st);
    void CreateDatabase(const AdminStmt& st);
    void AlterDatabase(const AdminStmt& st);
    void DropDatabase(const AdminStmt& st);
    void DbccSqlPerf();
    void DbccCheckDb(const AdminStmt& st);

    // backup.cpp
    void Backup(const AdminStmt& st);
    void Restore(const AdminStmt& st);
    void RestoreHeaderOnly(const AdminStmt& st);
    void RestoreFileListOnly(const AdminStmt& st);
    std::string MediaPath(const AdminStmt& st, const char* statement);
    std::string MediaName(const AdminStmt& st) const;
    std::string OutsideBackupFolders();

    // grants.cpp: GRANT, DENY, REVOKE and the procedures of users, roles and owners.
    void Permission(const AdminStmt& st);
    void RightsChanged(const std::string& schema);
    void ColumnPermission(const AdminStmt& st, const ObjectInfo& object, DatabaseCatalog& cat,
                          const std::vector<std::int64_t>& users);
    void AddRoleMember(const std::vector<Value>& a);
    void DropRoleMember(const std::vector<Value>& a);
    void ChangeDbOwner(const std::vector<Value>& a);
    // The current database's user id of a user or role name; public is 0. Msg 15410 when none.
    std::int64_t PrincipalId(const std::string& schema, const std::string& name, bool roles);

    // procedures.cpp
    std::vector<Value> Arguments(const ExecuteStmt& st, const std::vector<std::string>& names);
    void AddType(const std::vector<Value>& a);
    void DropType(const std::vector<Value>& a);
    void DbOption(const std::vector<Value>& a);
    void Password(const std::vector<Value>& a);
    void AddLogin(const std::vector<Value>& a);
    void DropLogin(const std::vector<Value>& a);
    void ServerRoleMember(const std::vector<Value>& a, bool add);
    void AddUser(const std::vector<Value>& a);
    void AddDumpDevice(const std::vector<Value>& a);
    void DropDevice(const std::vector<Value>& a);
    void Help(const std::vector<Value>& a);
    void HelpDb(const std::vector<Value>& a);
    void HelpIndex(const std::vector<Value>& a);  // one row an index: name, kind, keys
    void Who(const std::vector<Value>& a);
    void BindDefault(const std::vector<Value>& a, bool bind);
};

// The database devices and files every new server has, written into its master.
void InsertSystemDevices(Connection& connection, const std::string& dataFolder);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_ADMIN
#error "admin/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
