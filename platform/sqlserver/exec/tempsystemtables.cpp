#include "platform/sqlserver/exec/tempsystemtables.h"

#include "platform/sqlserver/functions/builtins.h"
#include "platform/sqlserver/functions/convert.h"

namespace sqlserver {

TempSystemTables& TempSystemTables::Shared() {
    static TempSystemTables tables;
    return tables;
}

TempSystemTables::TempSystemTables() {
    RegisterBuiltins(model_, nullptr);
    model_.Exec("PRAGMA temp_store = MEMORY");
    // A tempdb gives the pages its tables freed back whenever a transaction ends, by moving its
    // last pages into the free ones: a trigger's rows of a large update, a # table dropped. The
    // setting goes before the first table, and the copy into each session carries it.
    model_.Exec("PRAGMA temp.auto_vacuum = FULL");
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
        connection.Exec("PRAGMA temp.auto_vacuum = FULL");
        CreateSystemTables(connection, "temp", false);
        catalog.Load(connection);
    }
    catalog.SetLoadedVersion(connection.SchemaVersion("temp"));
}

std::int64_t TempPages(Connection& connection) {
    Statement& count = connection.Prepare("PRAGMA temp.page_count");
    StatementReset reset{count};
    return count.Step() ? IntegerOf(count.ColumnValue(0)) : 0;
}

}  // namespace sqlserver
