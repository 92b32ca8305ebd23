#pragma once

#include <string>
#include <vector>

#include "platform/sqlserver/ast/ast.h"

// The syntax of stored procedures, triggers and cursors.
namespace sqlserver {

struct ProcedureParameter {
    std::string name;  // "@a", lower case
    TypeSpec type;
    ExprPtr defaultValue;  // none when the parameter must be given
    bool output = false;
};

// CREATE or ALTER PROCEDURE name[;n] parameters [WITH RECOMPILE] AS body: the body runs to
// the end of the batch.
struct CreateProcedureStmt : Stmt {
    ObjectName name;
    int number = 1;
    bool alter = false;
    bool recompile = false;
    std::vector<ProcedureParameter> parameters;
    std::vector<StmtPtr> body;
    std::string text;  // the whole statement, kept in syscomments
    CreateProcedureStmt(int l) : Stmt(StmtKind::CreateProcedure, l) {}
};

// CREATE or ALTER TRIGGER name ON table FOR INSERT, UPDATE, DELETE AS body.
struct CreateTriggerStmt : Stmt {
    ObjectName name;
    ObjectName table;
    bool alter = false;
    bool onInsert = false, onUpdate = false, onDelete = false;
    std::vector<StmtPtr> body;
    std::string text;
    CreateTriggerStmt(int l) : Stmt(StmtKind::CreateTrigger, l) {}
};

struct DeclareCursorStmt : Stmt {
    std::string name;     // lower case
    bool global = true;   // LOCAL or GLOBAL; GLOBAL unless said
    bool scroll = false;  // SCROLL, STATIC, KEYSET, DYNAMIC: every direction of FETCH
    bool readOnly = false;
    bool forUpdate = false;
    std::vector<std::string> updateColumns;  // FOR UPDATE OF ...
    std::unique_ptr<Select> select;
    DeclareCursorStmt(int l) : Stmt(StmtKind::DeclareCursor, l) {}
};

// OPEN, FETCH, CLOSE, DEALLOCATE of a cursor.
struct CursorStmt : Stmt {
    enum class Direction { Next, Prior, First, Last, Absolute, Relative };
    std::string name;     // lower case
    bool global = false;  // GLOBAL name
    Direction direction = Direction::Next;
    ExprPtr offset;  // ABSOLUTE n, RELATIVE n
    std::vector<std::string> into;
    CursorStmt(StmtKind k, int l) : Stmt(k, l) {}
};

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_AST
#error "ast/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
