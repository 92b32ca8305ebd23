#pragma once

#include <exception>
#include <string>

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

// What a failed request tells the operator: a lost link in the user's words, naming the
// server's place; any other failure as `otherwise`.
std::string RequestFailureText(const std::exception& e, const std::string& otherwise);

}  // namespace assetdesk
