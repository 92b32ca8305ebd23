/*
 * Sets a node's state and picture indexes together and carries a toggle one level: up when
 * clearing, down when setting.
 */
#include "paydesk/codetrees/ticktree.h"

#include "common/controls/tickboxes.h"

namespace paydesk {

void SetTick(vcl::TTreeNode* node, bool on) {
    node->SetStateIndex(on ? 1 : 0);
    node->SetImageIndex(on ? 1 : 0);
    node->SetSelectedIndex(on ? 1 : 0);
}

void DrawTickBoxes(vcl::TImageList& images) {
    common::DrawTickBoxes(images, {{{}, vcl::clBlack}, {{5, 5, 11, 11}, vcl::clBlack}});
}

void ToggleTick(vcl::TTreeNode* node) {
    if (Ticked(node)) {
        SetTick(node, false);
        // A parent must not stay ticked over an unticked child; top nodes have no parent.
        if (node->Parent()) SetTick(node->Parent(), false);
    } else {
        SetTick(node, true);
        for (int i = 0; i < node->Count(); ++i) SetTick(node->Item(i), true);
    }
}

}  // namespace paydesk
