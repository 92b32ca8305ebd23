#pragma once

#include <string>
#include <vector>

#include "common/controls/mwcombotree.h"
#include "platform/data/dataset.h"

namespace paydesk {

// The department and employee-type boxes of the reports that take several codes at once: a
// tree of "code name" nodes under a root ("所有部门", "所有职员类别"), each with a tick box that
// Space toggles on the node chosen in the drop-down.

// Gives the box its tick pictures and the Space key of its drop-down.
void MakeTickCodeBox(vcl::TComponent* owner, common::TmwComboTree& box);
// The tree of the rows' codes nested by the scheme under the root, every node unticked.
void FillTickCodeBox(common::TmwComboTree& box, data::TDataSet& rows, const std::string& codeField,
                     const std::string& nameField, const std::string& scheme, const std::string& root);
// The codes the box and the ticked nodes of its tree (the root aside) stand for, the box's own
// code added when no ticked node shows its text; none while the box is empty or shows the root.
std::vector<std::string> TickBoxCodes(common::TmwComboTree& box, const std::string& all);

}  // namespace paydesk
