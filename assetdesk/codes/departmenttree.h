#pragma once

#include <string>

#include "common/controls/dbtree.h"
#include "platform/vcl/controls.h"

namespace assetdesk {

// The read-only tree "DBTreeBMXX" of the company's departments (code bmdm, name bmmc) under
// the session's department code scheme, on a form of the department windows.
common::TDBTree* NewDepartmentTree(vcl::TWinControl* form, const std::string& rootName);

}  // namespace assetdesk
