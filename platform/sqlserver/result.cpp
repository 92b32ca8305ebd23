/*
 * Reads a batch's items in their stored order and hands out pointers into them, which hold only
 * while the items stay unmoved. SqlError wraps a single message as an exception.
 */
#include "platform/sqlserver/result.h"

#include <utility>

namespace sqlserver {

bool BatchResult::Failed() const {
    for (const auto& item : items)
        if (item.kind == ResultItem::Kind::Message && item.message.IsError()) return true;
    return false;
}

std::vector<const ResultSet*> BatchResult::ResultSets() const& {
    std::vector<const ResultSet*> sets;
    for (const auto& item : items)
        if (item.kind == ResultItem::Kind::ResultSet) sets.push_back(&item.resultSet);
    return sets;
}

const ResultSet* BatchResult::FirstResultSet() const& {
    for (const auto& item : items)
        if (item.kind == ResultItem::Kind::ResultSet) return &item.resultSet;
    return nullptr;
}

ResultSet* BatchResult::FirstResultSet() & {
    // as_const picks the const overload; without it this method would call itself. Casting const
    // away is sound because this overload runs only on a non-const result.
    return const_cast<ResultSet*>(std::as_const(*this).FirstResultSet());
}

const ResultSet* BatchResult::LastResultSet() const& {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->kind == ResultItem::Kind::ResultSet) return &it->resultSet;
    return nullptr;
}

const std::vector<Value>* BatchResult::FirstRow() const& {
    for (const auto& item : items)
        if (item.kind == ResultItem::Kind::ResultSet && !item.resultSet.rows.empty())
            return &item.resultSet.rows.front();
    return nullptr;
}

// The base is built before error_, so it copies the text before the message is moved from.
SqlError::SqlError(sqlserver::Message message)
    : base::EDatabaseError(message.text), error_(std::move(message)) {}

}  // namespace sqlserver
