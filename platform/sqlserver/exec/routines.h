#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sqlserver/exec/definitioncheck.h"
#include "platform/sqlserver/exec/routinerunner.h"

// The routine runner's records of procedures, triggers and cursors, shared by the files that
// run them.
namespace sqlserver {

// A procedure or trigger as its stored text parses, with the plans of its statements.
// The bit of sysobjects.status that says a procedure's or trigger's text was written under
// QUOTED_IDENTIFIER ON: the text is read that way whenever it runs.
inline constexpr int QuotedIdentifierStatus = 0x40000;

// How deep procedures and triggers nest (Msg 217 past it).
inline constexpr int kMaxNesting = 32;

struct RoutineRunner::Routine {
    std::string text;
    bool quotedIdentifier = false;
    std::vector<Value> literals;
    CachedBatch batch;
    const CreateProcedureStmt* procedure = nullptr;
    const CreateTriggerStmt* trigger = nullptr;
};

struct RoutineRunner::TableTriggers {
    struct Trigger {
        int id = 0;
        std::shared_ptr<Routine> routine;
    };
    DefinitionCheck check;  // when the triggers are read again
    std::vector<Trigger> triggers;
    std::string captureShape;  // the columns the capture tables were made for
    // By name: the columns of the triggers' inserted and deleted and of their rows kept aside.
    std::map<std::string, std::string> pseudoShapes;
};

// The table a data statement writes, found once for an epoch of the session's plans (a
// definition, USE, SET option or right that changes starts another), and its triggers, read
// when it first runs and checked again each time as TriggersOf checks them.
struct DmlTarget {
    int epoch = -1;
    std::shared_ptr<const TableInfo> table;
    std::shared_ptr<RoutineRunner::TableTriggers> triggers;  // null: not read, or none to read
};

struct RoutineRunner::Firing {
    int triggerId = 0;
    std::shared_ptr<const TableInfo> inserted, deleted;
    bool allColumns = false;           // INSERT: every column counts as updated
    std::vector<std::string> updated;  // UPDATE: the columns it sets, case folded
    // What UPDATE(column) answers in it; `column` case folded.
    bool Updates(const std::string& column) const;
};

struct RoutineRunner::Cursor {
    std::string name;
    bool scroll = false;
    Plan plan;                               // its query, translated when it was declared
    std::vector<Value> literals;             // the literals of the batch that declared it
    std::vector<OutputColumn> readColumns;   // with the row's key first when it is updatable
    std::shared_ptr<const TableInfo> table;  // the table an updatable cursor reads
    Plan rowPlan;                            // its select list for one row, by the row's key
    bool open = false;
    std::vector<Value> keys;
    std::vector<std::vector<Value>> rows;
    std::int64_t position = 0;  // 1-based; 0 before the first row, size + 1 after the last
};

// The parameter name under which a statement reads the key of its cursor's current row.
inline constexpr const char* kCurrentRowParam = "\x01current_row";

// A procedure's name as a text names it: [database.[owner].]procedure[;number].
ObjectName ProcedureNameOf(std::string text, int& number);

// The type a value of no declared type has: what a client passes, what a result set holds.
SqlType TypeOfValue(const Value& v);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_EXEC
#error "exec/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
