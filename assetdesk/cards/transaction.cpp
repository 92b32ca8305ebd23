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

void ExecuteInOneRequest(ICardDatabase& db, const std::vector<std::string>& statements) {
    if (statements.empty()) return;
    std::string batch = "begin transaction\n";
    for (const std::string& statement : statements)
        batch += statement + "\nif @@error != 0 begin rollback transaction return end\n";
    batch += "commit transaction";
    try {
        db.Execute(batch);
    } catch (const std::exception&) {
        try {
            db.Execute("if @@trancount > 0 rollback transaction");
        } catch (const std::exception&) {
            // The connection is gone; the server rolls the transaction back with it.
        }
        throw;
    }
}

void TTransaction::Commit() {
    db_.Execute("Commit Transaction");
    open_ = false;
}

}  // namespace assetdesk
