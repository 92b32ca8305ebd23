/*
 * Forwards both ways of reading, from a path and from bytes in memory, to the shared reader,
 * adding the fixed-asset dialect so that callers need not pass it.
 */
#include "assetdesk/exchange/format/qvdreader.h"

namespace assetdesk::exchange {

TQvdFile ReadQvdFile(const std::string& path, TQvdLayout layout, const TQvdColumns& columns) {
    return common::exchange::ReadQvdFile(path, layout, AssetQvdDialect(), columns);
}

TQvdFile ParseQvdBytes(std::string_view bytes, const std::string& fileName, TQvdLayout layout,
                       const TQvdColumns& columns) {
    return common::exchange::ParseQvdBytes(bytes, fileName, layout, AssetQvdDialect(), columns);
}

}  // namespace assetdesk::exchange
