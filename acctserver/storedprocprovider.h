#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "acctserver/database.h"
#include "acctserver/providers.h"
#include "acctserver/resultrows.h"
#include "platform/multitier/remotedatamodule.h"

namespace acctserver {

// A provider over a stored procedure of the instance's database. A records request calls the
// procedure with the values the client sent for its parameters (found by name without regard
// to case, with or without the '@'; a parameter the client left out is passed as NULL) and
// hands out the rows of its first result set, which come from the engine as it reads them
// (TResultRows); an execute request calls it for its effect. The
// values travel as the call's arguments, never inside a statement's text. A provider made
// without a parameter list reads the procedure's parameters from the database at its first
// use.
class TStoredProcProvider : public multitier::TCustomProvider {
public:
    TStoredProcProvider(TServerDatabase& database, std::string procedure,
                        std::optional<std::vector<TProviderParam>> params)
        : database_(database), procedure_(std::move(procedure)), params_(std::move(params)) {}

    const std::string& ProcedureName() const { return procedure_; }
    // The bytes of a result's rows held in memory before the rest are spooled (TServerQuery).
    void SetHeldBytes(std::size_t bytes) { heldBytes_ = bytes; }
    // The most bytes of rows the last call's result held in memory at once.
    std::size_t MostHeldBytes() const { return mostHeld_; }

    data::DataPacket GetRecords(int count, int& recordsOut, int options,
                                const std::string& commandText, data::TParams& params,
                                data::Variant& ownerData) override;
    data::TParams GetParams(data::Variant& ownerData) override;
    void Execute(const std::string& commandText, data::TParams& params,
                 data::Variant& ownerData) override;

private:
    const std::vector<TProviderParam>& Params();
    std::vector<sqlserver::ProcArgument> Arguments(const std::string& commandText,
                                                   const data::TParams& params);

    TServerDatabase& database_;
    std::string procedure_;
    std::optional<std::vector<TProviderParam>> params_;
    std::size_t heldBytes_ = data::RowSpool::DefaultMemoryBytes;
    std::optional<TResultRows> rows_;
    std::size_t mostHeld_ = 0;
};

}  // namespace acctserver
