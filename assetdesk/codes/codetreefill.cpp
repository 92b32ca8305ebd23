/*
 * Builds a code tree from a flat table by scanning the rows once for the first level and then once
 * under each node of the level above. The length of a code decides its level and its leading
 * characters decide its parent. A node's text carries its code, so deeper levels read the code
 * back from the nodes and no separate index is kept.
 */
#include "assetdesk/codes/codetreefill.h"

#include <vector>

#include "common/session/coderules.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

// The data set's controls are off while the tree is filled, and on again however it ends.
class TControlsOff {
public:
    explicit TControlsOff(data::TDataSet& dataSet) : dataSet_(dataSet) {
        dataSet_.DisableControls();
    }
    ~TControlsOff() { dataSet_.EnableControls(); }
    TControlsOff(const TControlsOff&) = delete;
    TControlsOff& operator=(const TControlsOff&) = delete;

private:
    data::TDataSet& dataSet_;
};

std::string NodeCode(const vcl::TTreeNode* node) {
    const std::string& text = node->Text();
    return text.substr(0, text.find(' '));
}

}  // namespace

void FillCodeTree(vcl::TTreeNodes& nodes, data::TDataSet* dataSet, const std::string& codeColumn,
                  const std::string& nameColumn, const std::string& rule,
                  const std::string& rootCaption) {
    nodes.Clear();
    if (!dataSet || !dataSet->Active()) return;
    vcl::TTreeNode* root = rootCaption.empty() ? nullptr : nodes.Add(nullptr, rootCaption);
    TControlsOff off(*dataSet);
    auto addRows = [&](vcl::TTreeNode* parent, std::size_t length) {
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
            const std::string code = common::FieldText(*dataSet, codeColumn);
            // With the rule "2-2" the first scan takes codes of 2 characters and the later ones
            // those of 4; "011" fits neither and is skipped.
            if (code.size() != length) continue;
            const std::string text = code + " " + common::FieldText(*dataSet, nameColumn);
            if (parent)
                nodes.AddChild(parent, text);
            else
                nodes.Add(nullptr, text);
        }
    };
    const int levels = common::CodeRuleLevelCount(rule);
    std::size_t above = static_cast<std::size_t>(common::CodeRuleLevelLength(rule, 1));
    if (above == 0) return;
    addRows(root, above);
    for (int level = 2; level <= levels; ++level) {
        const int length = common::CodeRuleLevelLength(rule, level);
        if (length == 0) break;
        // The parents are listed before any child is added, because adding nodes changes the
        // collection this loop runs over. The root is left out by pointer, as its caption could
        // have the length of a code.
        std::vector<vcl::TTreeNode*> parents;
        for (int i = 0; i < nodes.Count(); ++i)
            if (nodes[i] != root && NodeCode(nodes[i]).size() == above) parents.push_back(nodes[i]);
        const std::string filter = dataSet->Filter();
        const bool filtered = dataSet->Filtered();
        for (vcl::TTreeNode* parent : parents) {
            // For parent "01" the filter pattern is '01*', which also matches "01" itself; the
            // length test in addRows drops that row.
            dataSet->SetFilter(codeColumn + "=" + base::QuotedStr(NodeCode(parent) + "*"));
            dataSet->SetFiltered(true);
            addRows(parent, above + static_cast<std::size_t>(length));
        }
        dataSet->SetFilter(filter);
        dataSet->SetFiltered(filtered);
        above += static_cast<std::size_t>(length);
    }
}

int NodeTextOrder(const vcl::TTreeNode* node1, const vcl::TTreeNode* node2, int direction) {
    const int order = base::AnsiCompareText(node1->Text(), node2->Text());
    return direction == 1 ? -order : order;
}

}  // namespace assetdesk
