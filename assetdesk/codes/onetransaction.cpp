/*
 * Runs statements as one batch through a provider and tidies up after a failure;
 * TryInOneTransaction only turns a standard exception from RunInOneTransaction into false.
 */
#include "assetdesk/codes/onetransaction.h"

#include "assetdesk/codetables/transactionbatch.h"

namespace assetdesk {

void RunInOneTransaction(data::TClientDataSet& provider,
                         const std::vector<std::string>& statements) {
    provider.Close();
    try {
        provider.DataRequest(data::Variant(OneTransactionBatch(statements)));
    } catch (...) {
        try {
            provider.DataRequest(data::Variant("if @@trancount>0 rollback tran"));
        } catch (const std::exception&) {
            // The first failure is the one to tell.
        }
        // The inner handler has ended by now, so this raises the batch's own exception again, even
        // when the rollback failed too.
        throw;
    }
}

bool TryInOneTransaction(data::TClientDataSet& provider,
                         const std::vector<std::string>& statements) {
    try {
        RunInOneTransaction(provider, statements);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace assetdesk
