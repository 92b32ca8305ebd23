/*
 * Turns a combo box with a tree into a multiple-choice code box: its tree gets tick pictures and a
 * Space handler, is loaded from a data set, and is later read back as a list of codes. The ticks
 * live on the nodes, so filling the tree again clears the choice.
 */
#include "paydesk/reportforms/tickcodeboxes.h"

#include "paydesk/session/paycodes.h"
#include "paydesk/codetrees/codeleveltree.h"
#include "paydesk/codetrees/ticktree.h"
#include "platform/base/strutils.h"
#include "platform/vcl/imglist.h"

namespace paydesk {

namespace {

using base::Trimmed;

// Cuts at the first space: "0101 Sales" gives "0101", and a text without a space is returned
// whole.
std::string CodeOf(const std::string& text) {
    const std::string t = Trimmed(text);
    return t.substr(0, t.find(' '));
}

}  // namespace

void MakeTickCodeBox(vcl::TComponent* owner, common::TmwComboTree& box) {
    auto* ticks = new vcl::TImageList(owner);
    DrawTickBoxes(*ticks);
    box.Tree()->SetImages(ticks);
    // The handler holds the box by reference, so the box must outlive the tree's key events.
    box.Tree()->OnKeyPress = [&box](vcl::TObject*, char& key) {
        if (key != ' ' || !box.Tree()->Selected()) return;
        ToggleTick(box.Tree()->Selected());
        key = 0;
    };
}

void FillTickCodeBox(common::TmwComboTree& box, data::TDataSet& rows, const std::string& codeField,
                     const std::string& nameField, const std::string& scheme, const std::string& root) {
    FillTreeByCodeLevels(box.Items(), &rows, codeField, nameField, scheme, root);
    for (vcl::TTreeNode* node = box.Items().GetFirstNode(); node; node = node->GetNext()) SetTick(node, false);
}

std::vector<std::string> TickBoxCodes(common::TmwComboTree& box, const std::string& all) {
    std::vector<std::string> codes;
    const std::string text = Trimmed(box.Text());
    if (text.empty() || text == all) return codes;
    bool boxTicked = false;
    for (vcl::TTreeNode* node = box.Items().GetFirstNode(); node; node = node->GetNext()) {
        if (!node->Parent() || !Ticked(node)) continue;
        codes.push_back(CodeOf(node->Text()));
        if (Trimmed(node->Text()) == text) boxTicked = true;
    }
    // A text chosen without a tick still counts: 01 and 02 ticked with "03 Stores" in the box
    // gives 01, 02, 03.
    if (!boxTicked) codes.push_back(CodeOf(text));
    return codes;
}

}  // namespace paydesk
