#pragma once

#include <string>

#include "platform/sqlserver/result.h"

namespace sqlserver {

// How far an error reaches: the statement ends, or the whole batch ends with it.
enum class ErrorScope { Statement, Batch };

// An error raised while a batch is compiled or run, carrying SQL Server's number, severity and
// text. The interpreter turns it into a message of the batch result.
class SqlException : public std::exception {
public:
    SqlException(int number, int severity, std::string text,
                 ErrorScope scope = ErrorScope::Statement, int line = 0)
        : number_(number),
          severity_(severity),
          text_(std::move(text)),
          scope_(scope),
          line_(line) {}
    int Number() const noexcept { return number_; }
    int Severity() const noexcept { return severity_; }
    const std::string& Text() const noexcept { return text_; }
    ErrorScope Scope() const noexcept { return scope_; }
    int Line() const noexcept { return line_; }
    void SetLine(int line) { line_ = line; }
    // The state SQL Server gives the error where it is raised, unless set.
    int State() const;
    void SetState(int state) { state_ = state; }
    // The batch message of the error, at the line it was raised on, or at `line` when it was
    // raised where no line is known. Every error reaches a batch result through here.
    Message ToMessage(int line) const;
    const char* what() const noexcept override { return text_.c_str(); }

private:
    int number_;
    int severity_;
    std::string text_;
    ErrorScope scope_;
    int line_;
    int state_ = 0;
};

// Whether an error ends its statement with "The statement has been terminated." after it:
// the errors of a data change that is undone.
bool TerminatesStatement(int number);

// The errors that more than one stage raises.
[[noreturn]] void ThrowSyntaxNear(const std::string& near, int line);
[[noreturn]] void ThrowInvalidObject(const std::string& name);
[[noreturn]] void ThrowInvalidColumn(const std::string& name);
// 230: the login may not read (right "SELECT") or set ("UPDATE") the column
// (admin/permissions.h).
[[noreturn]] void ThrowColumnPermission(const std::string& right, const std::string& column,
                                        const std::string& object, const std::string& database);
[[noreturn]] void ThrowObjectExists(const std::string& name);  // 2714

}  // namespace sqlserver
