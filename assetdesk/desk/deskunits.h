#pragma once

namespace assetdesk {

// Registers the openers of the shared desk units (company records, password change, system
// options, user programs, mail box) with the main window's commands; each fills the shared
// units' host from the session before it runs.
void RegisterDeskUnitOpeners();

}  // namespace assetdesk
