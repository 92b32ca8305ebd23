#include "platform/sqlserver/ast/ast.h"

namespace sqlserver {

Expr::~Expr() = default;
TableSource::~TableSource() = default;
Select::~Select() = default;

std::string ObjectName::Display() const {
    if (!database.empty()) return database + "." + (owner.empty() ? "" : owner) + "." + name;
    if (!owner.empty()) return owner + "." + name;
    return name;
}

}  // namespace sqlserver
