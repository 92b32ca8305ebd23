#pragma once

#include <string>

#include "common/pickers/pickerscope.h"

namespace assetdesk {

// The shared pickers' scope in the fixed-asset client: the shared general-ledger data
// module, the session's company and year, its department, project and category rules, and
// the institution edition's account classes.
common::TPickerScope AssetPickerScope();

// The code picker on the fixed-asset data module: the chosen node's text (code, blank,
// name), or empty.
std::string SelectAssetCode(char kind, const std::string& text, bool leafOnly);

}  // namespace assetdesk
