/*
 * Keeps one SQL text and the result opened from it. Open runs the text into a fresh row holder,
 * and Fetch opens on demand and drains that holder packet by packet. A new text, a statement run
 * or a reopen drops the old result first, so rows of an earlier run are not handed out.
 */
#include "acctserver/query.h"

#include <algorithm>

#include "acctserver/sqltext.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace acctserver {

void TServerQuery::SetSQL(std::string sql) {
    Close();
    sql_ = std::move(sql);
}

void TServerQuery::Open() {
    Close();
    if (base::Trim(sql_).empty()) throw base::EDatabaseError("No SQL statement available");
    TResultRows& rows = result_.emplace(heldBytes_);
    // A failed run or a row that could not be kept leaves the query closed, not half filled.
    try {
        sqlserver::BatchResult result = database_.Execute(sql_, rows);
        rows.Complete(result);
    } catch (...) {
        result_.reset();
        throw;
    }
    mostHeld_ = rows.MostHeldBytes();
    tableName_ = TableOfSelect(sql_);
}

void TServerQuery::Close() {
    result_.reset();
}

void TServerQuery::ExecSQL() {
    Close();
    if (base::Trim(sql_).empty()) throw base::EDatabaseError("No SQL statement available");
    database_.Execute(sql_);
}

data::DataPacket TServerQuery::Fetch(int count, int& recordsOut) {
    // A result stays active after its last row, so a further fetch answers no rows instead of
    // running the text again.
    if (!Active()) Open();
    data::DataPacket packet = result_->Fetch(count, recordsOut);
    mostHeld_ = std::max(mostHeld_, result_->MostHeldBytes());
    packet.TableName = tableName_;
    return packet;
}

std::size_t TServerQuery::RowsHeld() const {
    return result_ ? result_->RowsHeld() : 0;
}

}  // namespace acctserver
