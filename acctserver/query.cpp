#include "acctserver/query.h"

#include <charconv>
#include <cstdio>

#include "acctserver/sqltext.h"
#include "platform/base/datetime.h"
#include "platform/bde/dbdataset.h"

namespace acctserver {

void TServerQuery::SetSQL(std::string sql) {
    Close();
    sql_ = std::move(sql);
}

void TServerQuery::Open() {
    Close();
    if (Trim(sql_).empty()) throw base::EDatabaseError("No SQL statement available");
    sqlserver::BatchResult result = database_.Execute(sql_);
    const sqlserver::ResultSet* rows = FirstResultSet(result);
    if (!rows) throw base::EDatabaseError("Error creating cursor handle");
    result_ = *rows;
    tableName_ = TableOfSelect(sql_);
    position_ = 0;
}

void TServerQuery::Close() {
    result_.reset();
    position_ = 0;
}

void TServerQuery::ExecSQL() {
    Close();
    if (Trim(sql_).empty()) throw base::EDatabaseError("No SQL statement available");
    database_.Execute(sql_);
}

data::DataPacket TServerQuery::Fetch(int count, int& recordsOut) {
    if (!Active()) Open();
    data::DataPacket packet;
    packet.TableName = tableName_;
    for (const sqlserver::Column& column : result_->columns)
        packet.Fields.push_back(PacketFieldOf(column));
    recordsOut = 0;
    while (position_ < result_->rows.size() && (count < 0 || recordsOut < count)) {
        const auto& values = result_->rows[position_++];
        data::PacketRow row;
        for (std::size_t i = 0; i < values.size() && i < packet.Fields.size(); ++i)
            row.Values.push_back(PacketValueOf(values[i], packet.Fields[i]));
        packet.Rows.push_back(std::move(row));
        ++recordsOut;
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

data::Variant PacketValueOf(const sqlserver::Value& value, const data::PacketField& field) {
    return bde::VariantOf(value, field.DataType);
}

std::string SqlLiteral(const data::Variant& value) {
    switch (value.Type()) {
        case data::VarType::Null:
            return "NULL";
        case data::VarType::Integer:
            return std::to_string(value.AsInt64());
        case data::VarType::Boolean:
            return value.AsBoolean() ? "1" : "0";
        case data::VarType::Double: {
            char text[64];
            auto end = std::to_chars(text, text + sizeof text, value.AsFloat()).ptr;
            return std::string(text, end);
        }
        case data::VarType::Currency: {
            std::int64_t raw = value.AsCurrency().Raw();
            std::string sign = raw < 0 ? "-" : "";
            std::uint64_t magnitude =
                raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
            char fraction[8];
            std::snprintf(fraction, sizeof fraction, "%04llu",
                          static_cast<unsigned long long>(magnitude % 10000));
            return sign + std::to_string(magnitude / 10000) + "." + fraction;
        }
        case data::VarType::DateTime:
            return QuotedStr(base::FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", value.AsDateTime()));
        case data::VarType::String:
            return QuotedStr(value.AsString());
        case data::VarType::Blob: {
            static const char digits[] = "0123456789ABCDEF";
            std::string hex = "0x";
            for (unsigned char c : value.AsBytes()) {
                hex += digits[c >> 4];
                hex += digits[c & 15];
            }
            return hex;
        }
    }
    return "NULL";
}

}  // namespace acctserver
