#include "assetdesk/codes/onetransaction.h"

namespace assetdesk {

namespace {

std::string InOneTransaction(const std::vector<std::string>& statements) {
    std::string batch = "begin tran\n";
    for (const std::string& statement : statements)
        batch += statement + "\nif @@error<>0 begin rollback tran return end\n";
    return batch + "commit tran";
}

}  // namespace

void RunInOneTransaction(data::TClientDataSet& provider,
                         const std::vector<std::string>& statements) {
    provider.Close();
    try {
        provider.DataRequest(data::Variant(InOneTransaction(statements)));
    } catch (...) {
        try {
            provider.DataRequest(data::Variant("if @@trancount>0 rollback tran"));
        } catch (const std::exception&) {
            // The first failure is the one to tell.
        }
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
