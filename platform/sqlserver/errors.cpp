/*
 * Turns raised errors into batch messages and throws the common ones. An exception takes its
 * number, severity, text and scope when thrown, while its state is worked out on request from the
 * number and, for two numbers, from the text. Bad syntax and unknown object or column names end
 * the batch; the other throwers here keep the default scope, which ends the statement alone.
 */
#include "platform/sqlserver/errors.h"

namespace sqlserver {

Message SqlException::ToMessage(int line) const {
    return Message{number_, severity_, State(), line_ ? line_ : line, text_};
}

int SqlException::State() const {
    // Zero stands for not set, so SetState(0) returns to the choice by number.
    if (state_) return state_;
    switch (number_) {
        case 137:
            return 2;
        case 201:
        case 213:
            return 4;
        case 207:
        case 242:
        case 2601:
            return 3;
        case 515:
            return 2;
        case 2627:
            // The state hangs on how the text begins, so rewording it where it is thrown changes
            // the state too.
            return text_.rfind("Violation of UNIQUE KEY", 0) == 0 ? 2 : 1;
        case 2714:
            return 6;
        case 2812:
            return 62;
        case 3701:
            return 5;
        case 8114:
            return 5;
        case 8115:
            return text_.find("converting expression") != std::string::npos ? 2 : 8;
        case 8152:
            return 9;
        default:
            return 1;
    }
}

bool TerminatesStatement(int number) {
    switch (number) {
        case 220:
        case 515:
        case 547:
        case 550:
        case 2601:
        case 2627:
        case 8115:
        case 8152:
            return true;
        default:
            return false;
    }
}

void ThrowSyntaxNear(const std::string& near, int line) {
    // The line is also written into the text, which a later SetLine leaves as it was.
    throw SqlException(170, 15,
                       "Line " + std::to_string(line) + ": Incorrect syntax near '" + near + "'.",
                       ErrorScope::Batch, line);
}

void ThrowInvalidObject(const std::string& name) {
    throw SqlException(208, 16, "Invalid object name '" + name + "'.", ErrorScope::Batch);
}

void ThrowObjectExists(const std::string& name) {
    throw SqlException(2714, 16,
                       "There is already an object named '" + name + "' in the database.");
}

void ThrowInvalidColumn(const std::string& name) {
    throw SqlException(207, 16, "Invalid column name '" + name + "'.", ErrorScope::Batch);
}

void ThrowColumnPermission(const std::string& right, const std::string& column,
                           const std::string& object, const std::string& database) {
    throw SqlException(230, 14,
                       right + " permission denied on column '" + column + "' of object '" +
                           object + "', database '" + database + "', owner 'dbo'.");
}

}  // namespace sqlserver
