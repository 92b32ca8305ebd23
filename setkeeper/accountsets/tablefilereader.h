#pragma once

#include <string>

#include "platform/sqlserver/server.h"

namespace setkeeper {

// Loads a table file of the fiscal-indicator module (its ".QVD" data files) into the set the
// session is in. The file (GBK) holds sections: a line with the table's name between "[" and
// "]", a line of field names, then one line per row up to a line "==End==" (or the end of the
// file); names and values are separated by the byte 0x01 or 0x02, the last value following the
// last separator. The table's rows are deleted first; each row becomes one insert, its values
// as quoted literals. Reading ends at a line without a bracketed name. base::EInOutError when
// the file cannot be read, base::EDatabaseError when the section's table is no user table of
// the set or a statement fails.
void LoadTableFile(sqlserver::Session& session, const std::string& path);

}  // namespace setkeeper
