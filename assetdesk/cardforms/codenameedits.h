#pragma once

#include <string>

namespace vcl {
class TCustomEdit;
}
namespace common {
class TmwComboTree;
}

// The company, department and category boxes of the card forms: a code, a name or "code name"
// typed or picked is looked up and rewritten to "code name"; an empty box passes. A code or
// name that is not found is told and refused; so is a database failure.
namespace assetdesk {

bool CheckCompanyEdit(vcl::TCustomEdit& edit);
// kind "BM" a department, "LB" a category.
bool CheckDeptCategoryEdit(const std::string& kind, vcl::TCustomEdit& edit);
bool CheckDeptCategoryTreeEdit(const std::string& kind, common::TmwComboTree& box);

}  // namespace assetdesk
