#include "assetdesk/cards/transaction.h"

#include <exception>

namespace assetdesk {

TTransaction::TTransaction(ICardDatabase& db) : db_(db) {
    db_.Execute("Begin Transaction");
}

TTransaction::~TTransaction() {
    if (!open_) return;
    try {
        db_.Execute("Rollback Transaction");
    } catch (const std::exception&) {
        // The connection is gone; the server rolls the transaction back with it.
    }
}

void TTransaction::Commit() {
    db_.Execute("Commit Transaction");
    open_ = false;
}

}  // namespace assetdesk
