#pragma once

#include <cstdint>
#include <string>

#include "platform/sqlserver/admin/serverimpl.h"
#include "platform/sqlserver/ast/ast.h"
#include "platform/sqlserver/catalog/catalog.h"
#include "platform/sqlserver/result.h"
#include "platform/sqlserver/storage/connection.h"

// What server administration asks of the session that runs it. The session implements it;
// administration sees no more of the session than this, so that it sits below the interpreter
// and never reaches into its insides.
namespace sqlserver {

class AdminHost {
public:
    virtual ~AdminHost() = default;

    // The session state.
    virtual std::string LoginName() const = 0;
    virtual int Spid() const = 0;
    virtual std::string CurrentDatabase() const = 0;
    virtual int TranCount() const = 0;
    virtual ServerImpl& Server() = 0;
    // Whether the login has every right in the database: sysadmin, its owner or in db_owner.
    virtual bool OwnsDatabase(const std::string& database) = 0;
    // Whether every module (procedure, trigger) the running statement is inside of is owned by
    // a sysadmin login: a module owned by anyone else acts for the server in nothing (logins,
    // server roles, devices, databases), whoever runs it.
    virtual bool ModulesOwnedBySysadmin() = 0;

    // The running batch: its output, @@ERROR and @@ROWCOUNT, its variables and expressions.
    virtual void Emit(ResultItem item) = 0;
    virtual void SetLastError(int number) = 0;
    virtual void SetLastRowCount(std::int64_t rows) = 0;
    virtual Value ValueOf(const Expr& expression) = 0;
    virtual void Assign(const std::string& variable, const Value& value) = 0;

    // The storage connection and the catalogs read through it.
    virtual Connection& Storage() = 0;
    virtual DatabaseCatalog& Catalog(const std::string& database) = 0;
    virtual bool DatabaseExists(const std::string& name, std::string* canonical = nullptr) = 0;
    virtual void SchemaChanged(DatabaseCatalog& catalog) = 0;
    // The id of the routine of that name and sysobjects type ("P "), 0 when there is none.
    virtual int FindRoutineId(DatabaseCatalog& catalog, const std::string& name,
                              const char* type) = 0;

    // The DDL engine's database statements that administration builds on.
    virtual void ExecCreateDatabase(const DatabaseStmt& s) = 0;
    // Creates the database over `completeFile`, a checked image of a whole database that becomes
    // its file (by a rename) before the database is registered: it appears complete or not at all.
    // The caller holds the image locked (LockTemporary) until this returns.
    virtual void CreateDatabaseFrom(const DatabaseStmt& s, const std::string& completeFile) = 0;
    virtual void ExecDropDatabase(const DropStmt& s) = 0;
};

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_ADMIN
#error "admin/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
