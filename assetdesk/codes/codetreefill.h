#pragma once

#include <string>

#include "platform/data/dataset.h"
#include "platform/vcl/treeview.h"

namespace assetdesk {

// Fills the nodes level by level from a coded table: a node "code name" for every row whose
// code is as long as a level of the rule ("2-2"), under the node of the level above, and
// under a root of the caption when one is given. Codes of no level of the rule are left out.
// A missing or closed data set leaves the tree empty; the data set's filter is its own again
// afterwards.
void FillCodeTree(vcl::TTreeNodes& nodes, data::TDataSet* dataSet, const std::string& codeColumn,
                  const std::string& nameColumn, const std::string& rule,
                  const std::string& rootCaption = {});

// The order of two nodes by their texts (the suite's comparison, letter case aside): as is for
// direction 0 (ascending), reversed for 1. The code-table windows sort their trees with it.
int NodeTextOrder(const vcl::TTreeNode* node1, const vcl::TTreeNode* node2, int direction);

}  // namespace assetdesk
