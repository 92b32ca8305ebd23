#pragma once

#include <string>
#include <string_view>

#include "common/exchange/qvdfile.h"

namespace common::exchange {

// Reads a whole exchange file and checks all of it before the caller applies anything: the
// header lines, every table line a table of the dialect's catalogue (a table file has
// exactly one, and the file's name, up to its first ".", names the table), a field-name line
// of distinct names of letters, digits and "_" that the table has (`columns`), every row with
// as many values as names, every block closed by its end line, every line ended by CR LF. A
// file that breaks any of these, a file cut short among them, is refused with EQvdError
// telling where.
TQvdFile ReadQvdFile(const std::string& path, TQvdLayout layout, const TQvdDialect& dialect,
                     const TQvdColumns& columns = {});
// The same over the file's bytes; `fileName` names the table of a table file and the file in
// messages.
TQvdFile ParseQvdBytes(std::string_view bytes, const std::string& fileName, TQvdLayout layout,
                       const TQvdDialect& dialect, const TQvdColumns& columns = {});

}  // namespace common::exchange
