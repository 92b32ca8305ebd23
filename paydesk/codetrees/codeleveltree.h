#pragma once

#include <string>

#include "platform/data/dataset.h"
#include "platform/vcl/treeview.h"

namespace paydesk {

// Rebuilds the tree from the data set's codes and names, ordered by code: a node "code name"
// under the most recent node of the level above (the root, when a caption is given, above the
// first level); a code whose length is no level's is skipped. With `tick`, every added node
// is ticked (state index 1). The last node added (or the root) gets image index 2.
void FillTreeByCodeLevels(vcl::TTreeNodes& nodes, data::TDataSet* dataSet,
                          const std::string& codeField, const std::string& nameField,
                          const std::string& scheme, const std::string& rootCaption,
                          bool tick = false);

}  // namespace paydesk
