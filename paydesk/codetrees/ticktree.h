#pragma once

#include "platform/vcl/imglist.h"
#include "platform/vcl/treeview.h"

// The tick boxes of the payroll windows' code trees: a node's tick is its state index and its
// picture, 0 an empty box and 1 a ticked one.
namespace paydesk {

// Draws the two boxes into the list (16 by 16).
void DrawTickBoxes(vcl::TImageList& images);
void SetTick(vcl::TTreeNode* node, bool on);
inline bool Ticked(const vcl::TTreeNode* node) {
    return node->StateIndex() == 1;
}
// A tick cleared clears the node above; a tick set ticks the nodes directly below.
void ToggleTick(vcl::TTreeNode* node);

}  // namespace paydesk
