#pragma once

#include <string>

#include "platform/multitier/socketconnection.h"

namespace common {

// What a client tells an operator whose login the server refused: that the name is locked and
// the whole minutes the lock has left, when the server locked it for this station after
// repeated failures (another password would not help), else `wrongPassword`, the login
// window's own words for a wrong password.
std::string LoginRefusalText(multitier::TAppServerProxy& server, const std::string& name,
                             const std::string& wrongPassword);

}  // namespace common
