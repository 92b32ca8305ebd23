/*
 * Gathers SQL statements as text in the order they are added, each with its error sum behind it;
 * Text wraps them in one transaction, and Run sends that.
 */
#include "assetdesk/codes/transactionbatch.h"

#include "platform/base/strutils.h"

namespace assetdesk {

namespace {
// @@error tells only of the statement just before it, so the sum must follow each one directly, or
// a failure would be lost.
constexpr const char* SumError = "select @e = @e + @@error\n";
}

void TTransactionBatch::Add(const std::string& statement) {
    body_ += statement + "\n" + SumError;
}

void TTransactionBatch::AddIfTable(const std::string& table,
                                   const std::vector<std::string>& statements) {
    body_ += "if object_id(" + base::QuotedStr(table) + ") is not null\nbegin\n";
    for (const std::string& statement : statements) Add(statement);
    body_ += "end\n";
}

std::string TTransactionBatch::Text() const {
    return "declare @e int\nselect @e = 0\nbegin transaction\n" + body_ +
           "if @e <> 0 rollback transaction else commit transaction";
}

bool TTransactionBatch::Run(data::TClientDataSet& statements) const {
    try {
        statements.DataRequest(data::Variant(Text()));
        return true;
    } catch (const std::exception&) {
        try {
            statements.DataRequest(data::Variant("if @@trancount > 0 rollback transaction"));
        } catch (const std::exception&) {
        }
        return false;
    }
}

}  // namespace assetdesk
