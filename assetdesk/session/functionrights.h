#pragma once

#include <string>

namespace assetdesk {

// The name of a function right (GL_GN.gnscript) by its index in FunctionRights; empty for the
// indexes that have none.
const std::string& FunctionRightName(int index);
// The index of a name, matched exactly; -1 for a name not in the catalogue.
int FunctionRightIndex(const std::string& gnscript);

// Fills the session's FunctionRights from the functions GL_GNQX grants its operator: all flags
// off first, then each granted function of the catalogue on.
void LoadOperatorRights();

}  // namespace assetdesk
