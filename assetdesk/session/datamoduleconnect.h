#pragma once

#include "common/session/clientconnection.h"

namespace assetdesk {

inline constexpr const char* AssetProgId = "Corvex.FAQuery";

// The one socket connection of the client to the fixed-asset module of the application server,
// secured as RAved.ini says.
class TDataModuleConnect : public common::TClientConnection {
public:
    TDataModuleConnect();
    static TDataModuleConnect& Instance();
    ~TDataModuleConnect();
};

}  // namespace assetdesk
