#include "platform/sqlserver/errors.h"

namespace sqlserver {

void ThrowSyntaxNear(const std::string& near, int line) {
    throw SqlException(170, 15,
                       "Line " + std::to_string(line) + ": Incorrect syntax near '" + near + "'.",
                       ErrorScope::Batch, line);
}

void ThrowInvalidObject(const std::string& name) {
    throw SqlException(208, 16, "Invalid object name '" + name + "'.", ErrorScope::Batch);
}

void ThrowInvalidColumn(const std::string& name) {
    throw SqlException(207, 16, "Invalid column name '" + name + "'.", ErrorScope::Batch);
}

}  // namespace sqlserver
