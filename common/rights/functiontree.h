#pragma once

#include <string>
#include <vector>

#include "common/rights/rightstatements.h"

namespace common {

// One node of a client's function tree: its depth under "所有功能" (0), its text, and whether
// only a group account set shows it. A leaf's text is a function name of GL_GN.
struct TFunctionNode {
    int Depth = 0;
    std::string Text;
    bool Leaf = false;
};

// The function tree of a client, fixed in the program, in display order (depth first).
std::vector<TFunctionNode> FunctionTree(TRightsClient client, bool groupSet);

// What a node of the function tree shows: a leaf is allowed or forbidden; a branch is partial
// when one child is partial or its children are mixed, else forbidden when no child is allowed,
// else allowed.
enum class TFunctionState { Forbid = 0, Allow = 1, Partial = 2 };
TFunctionState BranchState(const std::vector<TFunctionState>& children);

}  // namespace common
