/*
 * Serves a stored procedure as a provider. Both request kinds build their arguments from the
 * procedure's parameter list, not from what the client sent. A records request keeps its result in
 * rows_, from which later requests take further packets until a reset or an execute drops it.
 */
#include "acctserver/storedprocprovider.h"

#include <algorithm>

#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace acctserver {

namespace {

bool IsIntegerType(const std::string& type) {
    return type == "int" || type == "smallint" || type == "tinyint" || type == "bigint";
}

sqlserver::Value ArgumentValue(const data::TParam* param, data::TFieldType type) {
    // The empty variant state is how NULL travels, for a missing parameter as for a null one.
    if (!param || param->IsNull()) return std::monostate{};
    if (type == data::ftInteger) return param->Value.AsInt64();
    return param->Value.AsString();
}

}  // namespace

const std::vector<TProviderParam>& TStoredProcProvider::Params() {
    // An empty list counts as known; only the absence of a list leads to the lookup.
    if (params_) return *params_;
    // Matching xusertype to xtype yields the base system type, even for a column of a user-defined
    // type. Ordering by colid gives declaration order.
    sqlserver::BatchResult result = database_.Execute(
        "select c.name, t.name from syscolumns c, systypes t where c.id = object_id(" +
        bde::QuotedStr(procedure_) + ") and t.xusertype = c.xtype order by c.colid");
    std::vector<TProviderParam> params;
    if (const sqlserver::ResultSet* rows = result.FirstResultSet()) {
        for (const auto& row : rows->rows) {
            const auto* name = std::get_if<std::string>(&row.at(0));
            const auto* type = std::get_if<std::string>(&row.at(1));
            if (!name) continue;
            params.push_back({*name, type && IsIntegerType(base::LowerCase(*type))
                                         ? data::ftInteger
                                         : data::ftString});
        }
    }
    // Stored after the lookup has succeeded, so a failed one is tried again at the next use.
    params_ = std::move(params);
    return *params_;
}

std::vector<sqlserver::ProcArgument> TStoredProcProvider::Arguments(
    const std::string& commandText, const data::TParams& params) {
    if (!commandText.empty()) throw base::EDatabaseError("CommandText changes are not allowed");
    std::vector<sqlserver::ProcArgument> arguments;
    // Client parameters the procedure doesn't have are never looked at.
    for (const TProviderParam& param : Params())
        arguments.push_back(
            {param.Name, ArgumentValue(FindClientParam(params, param.Name), param.DataType)});
    return arguments;
}

data::DataPacket TStoredProcProvider::GetRecords(int count, int& recordsOut, int options,
                                                 const std::string& commandText,
                                                 data::TParams& params, data::Variant&) {
    // Without a reset, a request continues the held result and its parameters are not read.
    if ((options & data::grReset) || !rows_) {
        rows_.reset();
        std::vector<sqlserver::ProcArgument> arguments = Arguments(commandText, params);
        // Created before the call because the engine delivers rows into it while the procedure
        // runs.
        TResultRows& rows = rows_.emplace(heldBytes_);
        try {
            sqlserver::ProcedureResult result =
                database_.CallProcedure(procedure_, std::move(arguments), rows);
            rows.Complete(result.result);
        } catch (...) {
            // A half-filled result must not remain, or the next request would serve it as
            // complete.
            rows_.reset();
            throw;
        }
    }
    data::DataPacket packet = rows_->Fetch(count, recordsOut);
    mostHeld_ = std::max(mostHeld_, rows_->MostHeldBytes());
    return packet;
}

data::TParams TStoredProcProvider::GetParams(data::Variant&) {
    data::TParams params;
    for (const TProviderParam& param : Params())
        params.CreateParam(param.DataType, param.Name, data::ptInput);
    return params;
}

void TStoredProcProvider::Execute(const std::string& commandText, data::TParams& params,
                                  data::Variant&) {
    // Held rows predate this call's effect; dropping them makes the next records request call the
    // procedure again.
    rows_.reset();
    database_.CallProcedure(procedure_, Arguments(commandText, params));
}

}  // namespace acctserver
