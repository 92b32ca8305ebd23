#include "platform/sqlserver/result.h"

namespace sqlserver {

bool BatchResult::Failed() const {
    for (const auto& item : items)
        if (item.kind == ResultItem::Kind::Message && item.message.IsError()) return true;
    return false;
}

SqlError::SqlError(sqlserver::Message message)
    : base::EDatabaseError(message.text), error_(std::move(message)) {}

}  // namespace sqlserver
