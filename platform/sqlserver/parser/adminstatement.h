#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sqlserver/ast/ast.h"
#include "platform/sqlserver/lexer/lexer.h"

// The statements of server administration: devices, databases and their files, backup and
// restore, DBCC. Their operands are names and literals only, read straight from the text.
namespace sqlserver {

enum class AdminCommand {
    DiskInit,         // DISK INIT NAME = , PHYSNAME = , VDEVNO = , SIZE =
    CreateDatabase,   // CREATE DATABASE name [ON ...] [LOG ON ...] [FOR LOAD]
    AlterDatabase,    // ALTER DATABASE name {ON device = size | ADD [LOG] FILE (...) | MODIFY FILE
                      // (...)}
    DropDatabase,     // DROP DATABASE name [, name ...]
    BackupDatabase,   // BACKUP DATABASE / DUMP DATABASE
    DumpTransaction,  // BACKUP LOG / DUMP TRANSACTION name WITH NO_LOG
    RestoreDatabase,  // RESTORE DATABASE / LOAD DATABASE
    RestoreHeaderOnly,    // RESTORE HEADERONLY FROM ...
    RestoreFileListOnly,  // RESTORE FILELISTONLY FROM ...
    DbccSqlPerf,          // DBCC SQLPERF (LOGSPACE)
    DbccCheckDb,          // DBCC CHECKDB [(name)]
    // GRANT / DENY {ALL | right [, ...]} ON object TO user [, ...]; REVOKE ... FROM: `names`
    // holds the object and then the users, `options` the rights (lower case, "all" for ALL).
    Grant,
    Deny,
    Revoke,
};

// One file (or device allotment) of a database as CREATE / ALTER DATABASE give it.
struct DatabaseFileSpec {
    bool log = false;
    std::string device;           // ON device = size
    std::string name;             // NAME = logical name
    std::string fileName;         // FILENAME = physical name
    double sizeMB = 0;            // SIZE, in megabytes (0 when not given)
    std::string maxSize, growth;  // as written
};

struct AdminStmt : Stmt {
    AdminCommand command;
    std::vector<std::string> names;       // the database(s) or the device
    std::vector<DatabaseFileSpec> files;  // CREATE / ALTER DATABASE
    // BACKUP / RESTORE / DUMP / LOAD: the backup file or device.
    std::string media;  // the path (DISK = 'path') or the device name
    bool mediaIsDevice = false;
    // WITH options and DISK INIT's settings: lower-case name, value as written ("" for none).
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::pair<std::string, std::string>> moves;  // MOVE 'logical' TO 'file'
    std::vector<std::string> columns;  // GRANT, DENY, REVOKE SELECT or UPDATE (columns)
    AdminStmt(AdminCommand c, int line) : Stmt(StmtKind::Admin, line), command(c) {}

    bool HasOption(std::string_view name) const;
    const std::string* Option(std::string_view name) const;
};

// True when the statement at `pos` is one of the above.
bool StartsAdminStatement(const std::vector<Token>& tokens, std::size_t pos);
// Parses it and moves `pos` past it; a syntax error raises SQL Server's 156/170.
StmtPtr ParseAdminStatement(std::string_view text, const std::vector<Token>& tokens,
                            std::size_t& pos);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_PARSER
#error "parser/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
