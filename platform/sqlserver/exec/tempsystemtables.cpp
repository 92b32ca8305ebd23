#include "platform/sqlserver/exec/tempsystemtables.h"

#include "platform/sqlserver/functions/builtins.h"

namespace sqlserver {

TempSystemTables& TempSystemTables::Shared() {
    static TempSystemTables tables;
    return tables;
}

TempSystemTables::TempSystemTables() {
    RegisterBuiltins(model_, nullptr);
    model_.Exec("PRAGMA temp_store = MEMORY");
    CreateSystemTables(model_, "temp", false);
    catalog_.Load(model_);
}

void TempSystemTables::CopyInto(Connection& connection, DatabaseCatalog& catalog) {
    bool copied = false;
    {
        std::lock_guard guard(mutex_);
        copied = connection.CopyDatabase("temp", model_, "temp", nullptr);
        if (copied) catalog.CopyContents(catalog_);
    }
    if (!copied) {
        // The copy could not be made: the definitions run here instead.
        CreateSystemTables(connection, "temp", false);
        catalog.Load(connection);
    }
    catalog.SetLoadedVersion(connection.SchemaVersion("temp"));
}

}  // namespace sqlserver
