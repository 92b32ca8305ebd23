#pragma once

#include <string>

#include "assetdesk/exchange/format/qvdformat.h"
#include "common/exchange/qvdwriter.h"

namespace assetdesk::exchange {

// The shared writer in the fixed-asset dialect: a group file leaves the card item columns out
// of FA_KP when BeginTable is asked to.
class TQvdWriter : public common::exchange::TQvdWriter {
public:
    explicit TQvdWriter(std::string path)
        : common::exchange::TQvdWriter(std::move(path), AssetQvdDialect()) {}
};

}  // namespace assetdesk::exchange
