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

// The company picker of the reports: after OK the chosen company's code and name and true, and
// the picker stays for the next call; after Cancel the outputs stay as they were and the
// picker goes.
bool PickCompany(std::string& code, std::string& name);

// The pickers the shared desk windows ask for (TDeskHost::Pick): for "slRY" the chosen
// employee's name, for "slGS" the chosen company's code; empty for another kind or when
// nothing was chosen. The text is where the picker's search starts.
std::string PickForDesk(const std::string& kind, const std::string& text);

}  // namespace assetdesk
