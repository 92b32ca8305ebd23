#pragma once

namespace assetdesk {

// Registers the openers of the shell's own windows: the upgrade tidy and the data check.
void RegisterShellOpeners();

}  // namespace assetdesk
