#include "acctserver/query.h"

#include <charconv>
#include <cstdio>

#include "acctserver/sqltext.h"
#include "platform/base/datetime.h"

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
    const std::string& type = column.typeName;
    if (type == "char" || type == "nchar") {
        field.DataType = data::ftFixedChar;
        field.Size = static_cast<std::uint32_t>(column.size);
    } else if (type == "varchar" || type == "nvarchar" || type == "sysname") {
        field.DataType = data::ftString;
        field.Size = static_cast<std::uint32_t>(column.size);
    } else if (type == "int") {
        field.DataType = data::ftInteger;
    } else if (type == "smallint" || type == "tinyint") {
        field.DataType = data::ftSmallint;
    } else if (type == "bit") {
        field.DataType = data::ftBoolean;
    } else if (type == "money" || type == "smallmoney") {
        field.DataType = data::ftCurrency;
    } else if (type == "numeric" || type == "decimal" || type == "float" || type == "real") {
        // Without BCD the database engine hands numeric columns out as floats.
        field.DataType = data::ftFloat;
        field.Precision = static_cast<std::uint16_t>(column.precision);
        field.Scale = static_cast<std::uint16_t>(column.scale);
    } else if (type == "datetime" || type == "smalldatetime") {
        field.DataType = data::ftDateTime;
    } else if (type == "text" || type == "ntext") {
        field.DataType = data::ftMemo;
    } else if (type == "binary" || type == "varbinary" || type == "image") {
        field.DataType = data::ftBlob;
    } else {
        field.DataType = data::ftString;
        field.Size = static_cast<std::uint32_t>(column.size);
    }
    return field;
}

namespace {

// 'yyyy-mm-dd hh:mi:ss.mmm' as the engine writes datetime values.
std::optional<base::TDateTime> ParseEngineDateTime(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d.%3d", &y, &mo, &d, &h, &mi, &s, &ms) < 3)
        return std::nullopt;
    base::TDateTime date = 0, time = 0;
    if (!base::TryEncodeDate(y, mo, d, date) || !base::TryEncodeTime(h, mi, s, ms, time))
        return std::nullopt;
    return date + time;
}

}  // namespace

data::Variant PacketValueOf(const sqlserver::Value& value, const data::PacketField& field) {
    if (std::holds_alternative<std::monostate>(value)) return data::Variant();
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        if (field.DataType == data::ftBoolean) return data::Variant(*i != 0);
        if (field.DataType == data::ftCurrency) return data::Variant(base::Currency::FromInt64(*i));
        if (field.DataType == data::ftFloat) return data::Variant(static_cast<double>(*i));
        return data::Variant(*i);
    }
    if (const auto* r = std::get_if<double>(&value)) {
        if (field.DataType == data::ftCurrency) return data::Variant(base::Currency(*r));
        return data::Variant(*r);
    }
    if (const auto* t = std::get_if<std::string>(&value)) {
        if (field.DataType == data::ftDateTime)
            if (auto when = ParseEngineDateTime(*t)) return data::Variant::FromDateTime(*when);
        return data::Variant(*t);
    }
    const auto& bytes = std::get<std::vector<unsigned char>>(value);
    return data::Variant::FromBlob(std::string(bytes.begin(), bytes.end()));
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
