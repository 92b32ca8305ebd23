#pragma once

namespace paydesk {

// Registers the openers of the master-data windows of this room with the main menu's
// commands: OpenBanks, OpenEmployeeTypes.
void RegisterCodeOpeners();

}  // namespace paydesk
