/*
 * Serves queries whose text is fixed on the server, with the client's values supplied as T-SQL
 * variables declared ahead of it. GetRecords and Execute build that batch afresh unless the client
 * sends command text or has passed its own SQL through a data request. Such a request sets
 * passedThrough_, which none of these methods clears, so the fixed text stays out of use
 * afterwards.
 */
#include "acctserver/fixedsqlprovider.h"

#include "platform/base/strutils.h"

namespace acctserver {

namespace {

bool Taken(const data::DataPacket& packet, std::size_t before, const std::string& name) {
    for (std::size_t i = 0; i < before; ++i)
        if (base::SameText(packet.Fields[i].Name, name)) return true;
    return false;
}

}  // namespace

// The first field of a name keeps it; later ones, compared without regard to case, get a free
// suffix. The suffix is checked against all fields: ID, id, id_1 becomes ID, id_2, id_1.
void NameRepeatedFields(data::DataPacket& packet) {
    for (std::size_t i = 1; i < packet.Fields.size(); ++i) {
        const std::string name = packet.Fields[i].Name;
        if (!Taken(packet, i, name)) continue;
        int n = 1;
        while (Taken(packet, packet.Fields.size(), name + "_" + std::to_string(n))) ++n;
        packet.Fields[i].Name = name + "_" + std::to_string(n);
    }
}

std::string TFixedSqlProvider::Batch(data::TParams& values) const {
    const std::string text = TextFor(values);
    std::string batch;
    for (const TProviderParam& param : params_) {
        const bool integer = param.DataType == data::ftInteger;
        batch += "declare " + param.Name + (integer ? " int\n" : " varchar(8000)\n");
        const data::TParam* value = FindClientParam(values, param.Name);
        // A missing or null value leaves the variable as declared, which is NULL in T-SQL.
        if (!value || value->IsNull()) continue;
        const data::Variant literal =
            integer ? data::Variant(value->Value.AsInt64()) : data::Variant(value->AsString());
        batch += "select " + param.Name + " = " + SqlLiteral(literal) + "\n";
    }
    return batch + text;
}

data::Variant TFixedSqlProvider::DataRequest(const data::Variant& input) {
    if (setSqlRequests_) {
        // Only stores the text; it runs when records are next fetched or the provider is executed.
        passedThrough_ = true;
        query_.SetSQL(input.AsString());
        return {};
    }
    if (!passThrough_) return multitier::TCustomProvider::DataRequest(input);
    passedThrough_ = true;
    return TSelectProvider::DataRequest(input);
}

std::optional<data::DataPacket> TFixedSqlProvider::DataRequestPacket(const data::Variant& input) {
    if (setSqlRequests_ || !passThrough_) return std::nullopt;
    passedThrough_ = true;
    return TSelectProvider::DataRequestPacket(input);
}

data::DataPacket TFixedSqlProvider::GetRecords(int count, int& recordsOut, int options,
                                               const std::string& commandText,
                                               data::TParams& params, data::Variant& ownerData) {
    const bool fixed = commandText.empty() && !passedThrough_;
    // A continued fetch must leave the open query alone, or the next portion of rows would not
    // follow the last.
    if (fixed && ((options & data::grReset) || !query_.Active())) query_.SetSQL(Batch(params));
    data::DataPacket packet =
        TQueryProvider::GetRecords(count, recordsOut, options, commandText, params, ownerData);
    if (fixed) packet.TableName = table_;
    NameRepeatedFields(packet);
    return packet;
}

void TFixedSqlProvider::Execute(const std::string& commandText, data::TParams& params,
                                data::Variant& ownerData) {
    if (commandText.empty() && !passedThrough_) query_.SetSQL(Batch(params));
    TQueryProvider::Execute(commandText, params, ownerData);
}

data::TParams TFixedSqlProvider::GetParams(data::Variant&) {
    data::TParams params;
    // Drops the leading "@", so @gsdm is offered to the client as gsdm.
    for (const TProviderParam& param : params_)
        params.CreateParam(param.DataType, param.Name.substr(1), data::ptInput);
    return params;
}

}  // namespace acctserver
