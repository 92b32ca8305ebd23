#pragma once

#include <string>
#include <string_view>

#include "assetdesk/exchange/format/qvdwriter.h"
#include "common/exchange/qvdreader.h"

namespace assetdesk::exchange {

// The shared reader (common/exchange/qvdreader.h) in the fixed-asset dialect: four header
// lines, the tables of the exchange catalogue.
TQvdFile ReadQvdFile(const std::string& path, TQvdLayout layout, const TQvdColumns& columns = {});
TQvdFile ParseQvdBytes(std::string_view bytes, const std::string& fileName, TQvdLayout layout,
                       const TQvdColumns& columns = {});

}  // namespace assetdesk::exchange
