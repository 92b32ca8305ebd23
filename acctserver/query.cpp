#include "acctserver/query.h"

#include "acctserver/sqltext.h"
#include "platform/base/strutils.h"
#include "platform/bde/dbdataset.h"
#include "platform/bde/sqltext.h"

namespace acctserver {

void TServerQuery::SetSQL(std::string sql) {
    Close();
    sql_ = std::move(sql);
}

void TServerQuery::Open() {
    Close();
    if (base::Trim(sql_).empty()) throw base::EDatabaseError("No SQL statement available");
    sqlserver::BatchResult result = database_.Execute(sql_);
    sqlserver::ResultSet* rows = result.FirstResultSet();
    if (!rows) throw base::EDatabaseError("Error creating cursor handle");
    result_ = std::move(*rows);
    tableName_ = TableOfSelect(sql_);
    position_ = 0;
}

void TServerQuery::Close() {
    result_.reset();
    position_ = 0;
}

void TServerQuery::ExecSQL() {
    Close();
    if (base::Trim(sql_).empty()) throw base::EDatabaseError("No SQL statement available");
    database_.Execute(sql_);
}

data::DataPacket TServerQuery::Fetch(int count, int& recordsOut) {
    if (!Active()) Open();
    data::DataPacket packet = FetchRows(*result_, position_, count, recordsOut);
    packet.TableName = tableName_;
    return packet;
}

std::size_t TServerQuery::RowsHeld() const {
    return result_ ? result_->rows.size() : 0;
}

data::DataPacket FetchRows(sqlserver::ResultSet& rows, std::size_t& position, int count,
                           int& recordsOut) {
    data::DataPacket packet;
    for (const sqlserver::Column& column : rows.columns)
        packet.Fields.push_back(PacketFieldOf(column));
    recordsOut = 0;
    while (position < rows.rows.size() && (count < 0 || recordsOut < count)) {
        // Rows are fetched once, front to back: their texts move into the packet.
        auto& values = rows.rows[position++];
        data::PacketRow row;
        row.Values.reserve(values.size());
        for (std::size_t i = 0; i < values.size() && i < packet.Fields.size(); ++i)
            row.Values.push_back(bde::VariantOf(std::move(values[i]), packet.Fields[i].DataType));
        std::vector<sqlserver::Value>().swap(values);
        packet.Rows.push_back(std::move(row));
        ++recordsOut;
    }
    if (position == rows.rows.size()) {
        std::vector<std::vector<sqlserver::Value>>().swap(rows.rows);
        position = 0;
    }
    return packet;
}

data::PacketField PacketFieldOf(const sqlserver::Column& column) {
    data::PacketField field;
    field.Name = column.name;
    field.DataType = bde::FieldTypeOf(column, false);
    if (field.DataType == data::ftString || field.DataType == data::ftFixedChar)
        field.Size = static_cast<std::uint32_t>(column.size);
    field.Precision = static_cast<std::uint16_t>(column.precision);
    field.Scale = static_cast<std::uint16_t>(column.scale);
    return field;
}

}  // namespace acctserver
