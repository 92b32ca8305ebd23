#pragma once

#include "common/session/clientconnection.h"

namespace paydesk {

inline constexpr const char* PayrollProgId = "Corvex.RMGZServer5";

// The one socket connection of the client to the payroll module of the application server,
// secured as GZsys.ini says. Created at start; the login points it at the chosen set.
class TDataModuleConnect : public common::TClientConnection {
public:
    TDataModuleConnect();
    ~TDataModuleConnect();
    // The module of the running client; raises when none was created.
    static TDataModuleConnect& Instance();
};

}  // namespace paydesk
