#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assetdesk/exchange/format/qvdwriter.h"

namespace assetdesk::exchange {

enum class TQvdLayout {
    Table,  // one table, named by the file
    Group,  // table blocks of the catalogue for one period
};

struct TQvdTable {
    std::string Name;  // as the catalogue spells it
    std::vector<std::string> Fields;
    std::vector<std::vector<std::string>> Rows;  // as many values as Fields; NULL is ""
};

struct TQvdFile {
    TQvdHeader Header;
    // Table file only: the read-only flag and the scheme of the scheme line ("" without one).
    bool ReadOnly = false;
    std::string Scheme;
    std::vector<TQvdTable> Tables;
};

// The real columns of a table of the receiving account set, or nullopt when it has none of
// the name. Without it the field names are checked for their form only.
using TQvdColumns = std::function<std::optional<std::vector<std::string>>(const std::string&)>;

// Reads a whole exchange file and checks all of it before the caller applies anything: the
// four header lines, every table line a table of the exchange catalogue (a table file has
// exactly one, and the file's name, up to its first ".", names the table), a field-name line
// of distinct names of letters, digits and "_" that the table has (`columns`), every row with
// as many values as names, every block closed by its end line, every line ended by CR LF. A
// file that breaks any of these, a file cut short among them, is refused with EQvdError
// telling where.
TQvdFile ReadQvdFile(const std::string& path, TQvdLayout layout, const TQvdColumns& columns = {});
// The same over the file's bytes; `fileName` names the table of a table file and the file in
// messages.
TQvdFile ParseQvdBytes(std::string_view bytes, const std::string& fileName, TQvdLayout layout,
                       const TQvdColumns& columns = {});

}  // namespace assetdesk::exchange
