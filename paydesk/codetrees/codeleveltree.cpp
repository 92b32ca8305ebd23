/*
 * Turns a flat list of codes into a tree by the length of each code. CumulativeLevels changes a
 * scheme into the code lengths of its levels, and FillTreeByCodeLevels walks the data set once,
 * hanging each node under the latest one of the level above. The rows must therefore arrive sorted
 * by code, parents before children.
 */
#include "paydesk/codetrees/codeleveltree.h"

#include <algorithm>
#include <vector>

#include "platform/base/conversions.h"
#include "platform/base/strutils.h"

namespace paydesk {

namespace {

// The running sums of the scheme's levels ("2-2-2": 2, 4, 6), ten at most; blank levels skipped.
std::vector<std::size_t> CumulativeLevels(const std::string& scheme) {
    std::vector<std::size_t> cumulative;
    std::size_t sum = 0;
    for (std::size_t at = 0; at <= scheme.size() && cumulative.size() < 10;) {
        std::size_t dash = scheme.find('-', at);
        // The last piece has no dash and runs to the end; the next start then lies past the end
        // and stops the loop.
        if (dash == std::string::npos) dash = scheme.size();
        const std::string piece(base::Trim(scheme.substr(at, dash - at)));
        if (!piece.empty()) {
            sum += static_cast<std::size_t>(base::StrToInt(piece));
            cumulative.push_back(sum);
        }
        at = dash + 1;
    }
    return cumulative;
}

// Blanks padding a code would change its length, and the length decides the level.
std::string TrimmedRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

}  // namespace

void FillTreeByCodeLevels(vcl::TTreeNodes& nodes, data::TDataSet* dataSet,
                          const std::string& codeField, const std::string& nameField,
                          const std::string& scheme, const std::string& rootCaption, bool tick) {
    const std::vector<std::size_t> cumulative = CumulativeLevels(scheme);
    nodes.BeginUpdate();
    // Ends the update and enables the data set's controls on every way out, the early return and
    // exceptions included.
    struct TResume {
        vcl::TTreeNodes& nodes;
        data::TDataSet* dataSet;
        ~TResume() {
            nodes.EndUpdate();
            if (dataSet) dataSet->EnableControls();
        }
    } resume{nodes, dataSet};
    if (dataSet) dataSet->DisableControls();
    // Cleared before the data set is tested, so a missing or closed one leaves an empty tree
    // without a root.
    nodes.Clear();
    if (!dataSet || !dataSet->Active()) return;
    vcl::TTreeNode* root = rootCaption.empty() ? nullptr : nodes.Add(nullptr, rootCaption);
    vcl::TTreeNode* added = root;
    std::vector<vcl::TTreeNode*> last(cumulative.size(), nullptr);
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
        const std::string code = TrimmedRight(dataSet->FieldByName(codeField).AsString());
        const std::string text =
            code + " " + TrimmedRight(dataSet->FieldByName(nameField).AsString());
        // With "2-2-2", code 0102 has length 4 and so level 1; code 010 fits no level.
        std::size_t level = 0;
        while (level < cumulative.size() && cumulative[level] != code.size()) ++level;
        if (level == cumulative.size()) continue;
        vcl::TTreeNode* parent = level == 0 ? root : last[level - 1];
        // A new first-level code forgets the deeper nodes, so later codes cannot end up under the
        // previous branch.
        if (level == 0) std::fill(last.begin(), last.end(), nullptr);
        // A code whose upper level has no node yet goes to the top of the tree.
        vcl::TTreeNode* node =
            parent ? nodes.AddChild(parent, text) : nodes.Add(nullptr, text);
        if (tick) node->SetStateIndex(1);
        last[level] = node;
        added = node;
    }
    if (added) {
        added->SetImageIndex(2);
        added->SetSelectedIndex(2);
    }
}

}  // namespace paydesk
