/*
 * Runs SQL batches on a session it only borrows and reshapes the rows into the packets payroll
 * routines read. Both methods check the whole batch for failure before using any result, so a
 * caller gets an exception, not a partial packet.
 */
#include "demo/sessiondatabase.h"

#include "platform/base/exceptions.h"

namespace demo {

namespace {

data::Variant VariantOf(const sqlserver::Value& value) {
    if (auto* n = std::get_if<std::int64_t>(&value)) return data::Variant(*n);
    if (auto* d = std::get_if<double>(&value)) return data::Variant(*d);
    if (auto* t = std::get_if<std::string>(&value)) return data::Variant(*t);
    return data::Variant::Null();
}

// The type is judged from one value; whatever is neither integer nor double counts as a string.
data::TFieldType FieldTypeOf(const sqlserver::Value& value) {
    if (std::holds_alternative<std::int64_t>(value)) return data::ftInteger;
    if (std::holds_alternative<double>(value)) return data::ftFloat;
    return data::ftString;
}

}  // namespace

data::DataPacket TSessionPayrollDatabase::Select(const std::string& sql) {
    const sqlserver::BatchResult result = session_.Execute(sql);
    if (result.Failed()) throw base::EDatabaseError(sqlserver::IsqlText(result));
    data::DataPacket packet;
    for (const auto& item : result.items) {
        if (item.kind != sqlserver::ResultItem::Kind::ResultSet) continue;
        for (std::size_t c = 0; c < item.resultSet.columns.size(); ++c) {
            data::PacketField field;
            field.Name = item.resultSet.columns[c].name;
            // Without rows there is no value to judge by, and rows[0] must not be read.
            field.DataType = item.resultSet.rows.empty() ? data::ftString
                                                         : FieldTypeOf(item.resultSet.rows[0][c]);
            packet.Fields.push_back(field);
        }
        for (const auto& row : item.resultSet.rows) {
            data::PacketRow packetRow;
            for (const sqlserver::Value& value : row) packetRow.Values.push_back(VariantOf(value));
            packet.Rows.push_back(std::move(packetRow));
        }
        // A second result set would append its fields and rows to the same packet.
        break;
    }
    return packet;
}

void TSessionPayrollDatabase::Execute(const std::string& sql) {
    const sqlserver::BatchResult result = session_.Execute(sql);
    if (result.Failed()) throw base::EDatabaseError(sqlserver::IsqlText(result));
}

}  // namespace demo
