#pragma once

#include <memory>
#include <string>

#include "platform/sqlserver/catalog/catalog.h"

namespace sqlserver {

class Connection;

// The INFORMATION_SCHEMA views of a database (TABLES, COLUMNS, VIEWS, ROUTINES,
// TABLE_CONSTRAINTS, KEY_COLUMN_USAGE, PARAMETERS), read from its system tables: the storage
// keeps each as a temporary view of the connection over the database's catalog, made when a
// statement first names it. nullptr when there is no such view.
std::shared_ptr<const TableInfo> InformationSchemaView(Connection& connection,
                                                       const DatabaseCatalog& database,
                                                       const std::string& name);

}  // namespace sqlserver

// Only the stages that link this one may include its headers (see CMakeLists.txt).
#ifndef SQLSERVER_STAGE_CATALOG
#error "catalog/ is not a stage this one may use (platform/sqlserver/README.md)"
#endif
