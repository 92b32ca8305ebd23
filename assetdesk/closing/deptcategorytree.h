#pragma once

#include <string>

#include "platform/vcl/treeview.h"

namespace assetdesk {

// Fills a tree drop-down's items with the company's departments ("BM") or asset categories
// ("LB") under the root node "所有部门" or "所有类别", nested by their code rule. Any other
// kind, or a company without such rows, leaves the items as they were. A failing select says
// "打开数据库失败！" with the failure's text.
void FillDeptCategoryTree(const std::string& kind, vcl::TTreeNodes& tree);

}  // namespace assetdesk
