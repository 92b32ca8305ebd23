/*
 * Joins statements into one all-or-nothing batch, runs it, and offers a raising and a
 * bool-returning way to do so.
 */
#include "assetdesk/codetables/transactionbatch.h"

#include <exception>

namespace assetdesk {

std::string OneTransactionBatch(const std::vector<std::string>& statements) {
    std::string batch = "begin tran\n";
    // @@error holds the result of the latest statement only, so the check must directly follow
    // each one.
    for (const std::string& statement : statements)
        batch += statement + "\nif @@error<>0 begin rollback tran return end\n";
    return batch + "commit tran";
}

void RunInOneTransaction(ICardDatabase& db, const std::vector<std::string>& statements) {
    try {
        db.Execute(OneTransactionBatch(statements));
    } catch (...) {
        try {
            // Rolling back without an open transaction is itself an error, hence the test.
            db.Execute("if @@trancount>0 rollback tran");
        } catch (const std::exception&) {
            // The first failure is the one to tell.
        }
        throw;
    }
}

bool TryInOneTransaction(ICardDatabase& db, const std::vector<std::string>& statements) {
    try {
        RunInOneTransaction(db, statements);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace assetdesk
