#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sqlserver/ast/types.h"
#include "platform/sqlserver/binder/binder.h"
#include "platform/sqlserver/functions/convert.h"
#include "platform/sqlserver/value.h"

// What a session knows of itself between statements: who and where it is, its SET options, the
// variables of the running batch or routine, its transaction, and what the last statement left
// behind (@@ERROR, @@ROWCOUNT, @@IDENTITY, @@FETCH_STATUS...). The runners read and change it;
// it runs nothing itself, so that every job of the session finds the state in one place.
namespace sqlserver {

struct SessionState {
    struct Variable {
        SqlType type;
        Value value;
    };

    std::string login;
    // The database user without a login that the session acts as (Server::LoginFor), "" for a
    // login's own session: it has that user's rights, and in each other database those of the
    // user of its name there without a login, if any.
    std::string actingUser;
    std::string database;  // the current database
    int spid = 0;
    SessionOptions options;
    DateOrder dateOrder = DateOrder::MDY;
    std::unordered_map<std::string, Variable> variables;  // of the running batch or routine

    int tranCount = 0;  // @@TRANCOUNT
    bool xactAbort = false;
    std::vector<std::string> savepoints;
    std::string tranName;

    std::int64_t lastError = 0;     // @@ERROR
    // Errors of severity over 10 reported so far, and the number of the last: a statement
    // during which one was reported (by a trigger it fired, say) leaves it in @@ERROR.
    std::int64_t errorsReported = 0;
    std::int64_t lastReported = 0;
    std::int64_t lastRowCount = 0;  // @@ROWCOUNT
    Value lastIdentity;             // @@IDENTITY

    int nestLevel = 0;              // @@NESTLEVEL
    // The tempdb's pages after a large trigger firing, 0 when there was none since the heap
    // gave back what the end of its transaction freed.
    std::int64_t tempPagesFilled = 0;
    // The modules (procedures, triggers) the running statement is inside of, innermost last, by
    // the database each is kept in; "" stands for a text run by EXEC, which is checked as its
    // caller's own. A statement of a module passes unchecked only on its own database's objects.
    std::vector<std::string> modules;
    std::int64_t returnStatus = 0;  // RETURN n of the routine that ended last
    std::int64_t fetchStatus = -1;  // @@FETCH_STATUS
    std::int64_t cursorRows = 0;    // @@CURSOR_ROWS
    Value currentRowid;             // the row a cursor's last FETCH read
    // The view check of the INSERT or UPDATE through a view that is running (its trigger's
    // name, DmlSql::checkName), "" between them.
    std::string viewCheck;
    // The table whose rows the storage keeps for the triggers of the statement running (its
    // capture tag), "" while no statement's triggers wait for rows.
    std::string capturing;
};

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_EXEC
#error "exec/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
