/*
 * Turns the result set of a database statement into the field definitions and records of a data
 * set, and ties the data set to the connection it came from. Session and database are looked up by
 * name at each call of Database; UseDatabase also connects, and ReleaseDatabase lets an idle
 * connection go unless a result set still holds it. LoadResultSet picks a field type per column,
 * converts the rows with it and then attaches to the database, which attached_ remembers until
 * InternalClose detaches. Both names can change only while the data set is closed.
 */
#include "platform/bde/dbdataset.h"

#include <cstdio>
#include <set>
#include <utility>

#include "platform/base/datetime.h"
#include "platform/base/strutils.h"

namespace bde {
namespace {

// The engine's datetime text "yyyy-mm-dd hh:mi:ss.mmm".
data::Variant DateTimeOf(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    // Three parts are enough: "2024-03-05" converts three and leaves the time at its zeros. Text
    // with fewer is handed back as a string variant instead of failing.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d.%d", &year, &month, &day, &hour, &minute,
                    &second, &ms) < 3)
        return data::Variant(text);
    return data::Variant::FromDateTime(base::EncodeDate(year, month, day) +
                                       base::EncodeTime(hour, minute, second, ms));
}

}  // namespace

// Compares the type name without regard to case; a name that is not listed becomes ftString.
data::TFieldType FieldTypeOf(const sqlserver::Column& column, bool enableBcd) {
    const std::string type = base::LowerCase(column.typeName);
    if (type == "char" || type == "nchar") return data::ftFixedChar;
    if (type == "varchar" || type == "nvarchar" || type == "sysname") return data::ftString;
    if (type == "text" || type == "ntext") return data::ftMemo;
    if (type == "int") return data::ftInteger;
    if (type == "smallint" || type == "tinyint") return data::ftSmallint;
    if (type == "bit") return data::ftBoolean;
    if (type == "numeric" || type == "decimal") return enableBcd ? data::ftBCD : data::ftFloat;
    if (type == "money" || type == "smallmoney") return data::ftCurrency;
    if (type == "float" || type == "real") return data::ftFloat;
    if (type == "datetime" || type == "smalldatetime") return data::ftDateTime;
    if (type == "binary" || type == "varbinary" || type == "image" || type == "timestamp")
        return data::ftBlob;
    return data::ftString;
}

// The alternative held by the value decides the conversion, and the field type only refines it. A
// null gives an empty variant whatever the type is.
data::Variant VariantOf(const sqlserver::Value& value, data::TFieldType type) {
    if (std::holds_alternative<std::monostate>(value)) return data::Variant();
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        if (type == data::ftBoolean) return data::Variant(*i != 0);
        return data::Variant(*i);
    }
    if (const auto* d = std::get_if<double>(&value)) {
        if (type == data::ftCurrency) return data::Variant(base::Currency(*d));
        return data::Variant(*d);
    }
    if (const auto* s = std::get_if<std::string>(&value)) {
        if (type == data::ftDateTime) return DateTimeOf(*s);
        return data::Variant(*s);
    }
    const auto& bytes = std::get<std::vector<unsigned char>>(value);
    return data::Variant::FromBlob(std::string(bytes.begin(), bytes.end()));
}

// Only text that stays text is moved out. A datetime text has to be parsed, so it goes through the
// copying overload like the other alternatives.
data::Variant VariantOf(sqlserver::Value&& value, data::TFieldType type) {
    if (auto* s = std::get_if<std::string>(&value); s && type != data::ftDateTime)
        return data::Variant(std::move(*s));
    return VariantOf(std::as_const(value), type);
}

TDBDataSet::~TDBDataSet() {
    // The base class cannot reach InternalClose any more when it closes.
    Close();
}

void TDBDataSet::SetDatabaseName(std::string name) {
    CheckInactive();
    databaseName_ = std::move(name);
}

void TDBDataSet::SetSessionName(std::string name) {
    CheckInactive();
    sessionName_ = std::move(name);
}

TDatabase& TDBDataSet::Database() const {
    TSession* session = Sessions().FindSession(sessionName_);
    // The session is dereferenced below, so DatabaseError must not return.
    if (!session) DatabaseError("Session name '" + sessionName_ + "' not found");
    TDatabase* database = session->FindDatabase(databaseName_);
    if (!database)
        throw EDBEngineError({TDBError{ErrUnknownDatabase, 0, 0, "Unknown database."},
                              TDBError{ErrUnknownDatabase, 0, 0, "Alias: " + databaseName_}});
    return *database;
}

TDatabase& TDBDataSet::UseDatabase() {
    TDatabase& database = Database();
    database.Open();
    return database;
}

void TDBDataSet::ReleaseDatabase() {
    // While a result set is loaded the connection is still in use; InternalClose gives it up
    // later.
    if (!attached_) Database().ReleaseUnused();
}

void TDBDataSet::LoadResultSet(TDatabase& database, const sqlserver::ResultSet& resultSet) {
    const bool enableBcd = base::LowerCase(database.Params().Values("ENABLE BCD")) == "true";
    FieldDefs().Clear();
    std::vector<data::TFieldType> types;
    std::set<std::string> used;
    for (std::size_t i = 0; i < resultSet.columns.size(); ++i) {
        const sqlserver::Column& column = resultSet.columns[i];
        // Columns without a name, or with the name of an earlier one, get a name of their own
        // so that every field can be found.
        const std::string base =
            column.name.empty() ? "COLUMN" + std::to_string(i + 1) : column.name;
        // Names are compared in lower case: columns "ID" and "id" become "ID" and "id_1", and an
        // unnamed third column becomes "COLUMN3".
        std::string name = base;
        for (int n = 1; used.contains(base::LowerCase(name)); ++n)
            name = base + "_" + std::to_string(n);
        used.insert(base::LowerCase(name));
        data::TFieldDef def;
        def.Name = name;
        def.DataType = FieldTypeOf(column, enableBcd);
        def.Size =
            def.DataType == data::ftString || def.DataType == data::ftFixedChar ? column.size : 0;
        def.Precision = column.precision;
        def.Scale = column.scale;
        FieldDefs().Add(def);
        types.push_back(def.DataType);
    }
    for (const auto& row : resultSet.rows) {
        std::vector<data::Variant> values;
        values.reserve(row.size());
        for (std::size_t i = 0; i < row.size() && i < types.size(); ++i)
            values.push_back(VariantOf(row[i], types[i]));
        AddLoadedRecord(std::move(values));
    }
    // Attached last, so that a conversion that throws above leaves the database without a
    // reference to a half-loaded data set.
    database.AttachDataSet(this);
    attached_ = &database;
}

void TDBDataSet::InternalClose() {
    if (TDatabase* database = attached_) {
        // Cleared before the call, so that a close coming back from DetachDataSet finds nothing
        // left to detach.
        attached_ = nullptr;
        database->DetachDataSet(this);
    }
}

}  // namespace bde
