#pragma once

#include <string>

#include "platform/bde/database.h"
#include "platform/data/dataset.h"
#include "platform/sqlserver/server.h"

namespace bde {

// A data set whose records come from a database of its session: the base of TQuery and
// TStoredProc. Its records are the rows of a result set, read-only.
class TDBDataSet : public data::TDataSet {
public:
    ~TDBDataSet() override;

    // The DatabaseName of a TDatabase of the session. Only while closed.
    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(std::string name);
    const std::string& SessionName() const { return sessionName_; }
    void SetSessionName(std::string name);

    // The database the data set names, connected or not; raises EDBEngineError
    // "Unknown database." when the session has none of that name.
    TDatabase& Database() const;

    bool CanModify() const override { return false; }

protected:
    TDBDataSet() = default;

    // The database, connected, for a statement that does not leave the data set open;
    // ReleaseDatabase afterwards lets an unused connection go.
    TDatabase& UseDatabase();
    void ReleaseDatabase();
    // Fills the field definitions and the records from a result set and keeps the connection
    // while the data set stays open.
    void LoadResultSet(TDatabase& database, const sqlserver::ResultSet& resultSet);
    void InternalClose() override;

private:
    std::string databaseName_;
    std::string sessionName_;
    TDatabase* attached_ = nullptr;
};

// The field type of a result column; numeric and decimal columns are ftBCD when `enableBcd` is
// set, ftFloat otherwise.
data::TFieldType FieldTypeOf(const sqlserver::Column& column, bool enableBcd);
// A value as the engine gives it, as a variant of the column's field type.
data::Variant VariantOf(const sqlserver::Value& value, data::TFieldType type);
// The same, taking a text over rather than copying it.
data::Variant VariantOf(sqlserver::Value&& value, data::TFieldType type);

}  // namespace bde
