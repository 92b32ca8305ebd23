/*
 * Builds a tree from a flat code table by code length and lets callers add, delete or change
 * single nodes. The Link object reports the data source opening or closing: opening, like a new
 * field name or rule, leads to Rebuild once all three settings are there, and closing empties the
 * tree. Rebuild relies on record order to find parents, while FindNode walks down by code prefixes
 * cut at the lengths in cumulative_. Codes are read back from the node text, so that text must
 * stay code, blank, name. The edit methods change the tree alone, not the data set.
 */
#include "common/controls/dbtree.h"

#include <vector>

#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"

namespace common {

namespace {

constexpr int ImageClosed = 0;
constexpr int ImageExpanded = 1;
constexpr int ImageLeaf = 2;

}  // namespace

// The tree's read-only hook into the data source.
class TDBTree::Link : public data::TDataLink {
public:
    explicit Link(TDBTree& tree) : tree_(tree) { SetReadOnly(true); }

protected:
    void ActiveChanged() override { tree_.DataActiveChanged(); }

private:
    TDBTree& tree_;
};

TDBTree::TDBTree(vcl::TComponent* owner)
    : vcl::TTreeView(owner), link_(std::make_unique<Link>(*this)) {
    OnExpanded = [this](vcl::TObject*, vcl::TTreeNode* node) {
        if (HasImages()) SetImage(node, ImageExpanded);
    };
    OnCollapsed = [this](vcl::TObject*, vcl::TTreeNode* node) {
        if (HasImages()) SetImage(node, ImageClosed);
    };
}

TDBTree::~TDBTree() {
    // Detached first, while the tree is still whole, so a change reported by the link meets a live
    // object.
    link_->SetDataSource(nullptr);
}

data::TDataSource* TDBTree::DataSource() const {
    return link_->DataSource();
}

void TDBTree::SetDataSource(data::TDataSource* source) {
    link_->SetDataSource(source);
}

void TDBTree::SetDataField(const std::string& name) {
    dataField_ = name;
    RebuildIfReady();
}

void TDBTree::SetFieldCodeName(const std::string& name) {
    fieldCodeName_ = name;
    RebuildIfReady();
}

void TDBTree::SetFieldCodeRule(const std::string& rule) {
    if (rule == fieldCodeRule_) return;
    int count = 0;
    // Parsed into locals first: a bad rule throws here, before any member has changed.
    std::array<int, MaxLevels> levels = ParseCodeRule(rule, count);
    fieldCodeRule_ = rule;
    levels_ = levels;
    levelCount_ = count;
    ComputeCumulative();
    RebuildIfReady();
}

std::array<int, TDBTree::MaxLevels> TDBTree::ParseCodeRule(const std::string& rule,
                                                           int& levelCount) {
    auto invalid = [&] { return base::EConvertError("'" + rule + "' is not a valid code rule"); };
    std::array<int, MaxLevels> levels{};
    levelCount = 0;
    // The added dash ends the last number too, so the loop needs no tail case. An empty rule gives
    // one empty piece and is refused.
    std::string text = rule + "-";
    std::size_t start = 0;
    for (std::size_t dash = text.find('-'); dash != std::string::npos;
         start = dash + 1, dash = text.find('-', start)) {
        int length = 0;
        if (!base::TryStrToInt(text.substr(start, dash - start), length)) throw invalid();
        if (length < 1 || length > 255 || levelCount == MaxLevels) throw invalid();
        levels[levelCount++] = length;
    }
    return levels;
}

// For the rule 2-1-1-2 the sums are 2, 3, 4 and 6, the code lengths of levels 0 to 3; the
// remaining entries are 0.
void TDBTree::ComputeCumulative() {
    int sum = 0;
    for (int i = 0; i < MaxLevels; ++i) {
        if (i < levelCount_) {
            sum += levels_[i];
            cumulative_[i] = sum;
        } else {
            cumulative_[i] = 0;
        }
    }
}

bool TDBTree::Ready() const {
    return !dataField_.empty() && !fieldCodeRule_.empty() && !fieldCodeName_.empty();
}

void TDBTree::RebuildIfReady() {
    if (Ready()) Rebuild();
}

void TDBTree::DataActiveChanged() {
    if (link_->Active()) {
        dataSet_ = link_->DataSet();
        RebuildIfReady();
    } else {
        Items().Clear();
    }
}

std::string TDBTree::NodeCode(const vcl::TTreeNode* node) {
    const std::string& text = node->Text();
    // Without a blank, find gives npos and the whole text is the code.
    return text.substr(0, text.find(' '));
}

void TDBTree::SetImage(vcl::TTreeNode* node, int index) {
    node->SetImageIndex(index);
    node->SetSelectedIndex(index);
}

// Each level adds at least one character, so the sums rise strictly and at most one can match.
// Under 2-1-1-2 a code of 5 characters gives -1.
int TDBTree::LevelOf(const std::string& code) const {
    for (int i = 0; i < levelCount_; ++i)
        if (cumulative_[i] == static_cast<int>(code.size())) return i;
    return -1;
}

void TDBTree::Rebuild() {
    vcl::TTreeNodes& nodes = Items();
    nodes.BeginUpdate();
    // Undoes both holds on every way out, exceptions included. Its dataSet stays null until
    // DisableControls has run, so an early return does not enable controls that were not disabled
    // here.
    struct Restore {
        vcl::TTreeNodes& nodes;
        data::TDataSet* dataSet;
        ~Restore() {
            if (dataSet) dataSet->EnableControls();
            nodes.EndUpdate();
        }
    } restore{nodes, nullptr};
    ComputeCumulative();
    nodes.Clear();
    if (!dataSet_ || !dataSet_->Active()) return;
    dataSet_->DisableControls();
    restore.dataSet = dataSet_;

    vcl::TTreeNode* root = rootName_.empty() ? nullptr : nodes.Add(nullptr, rootName_);
    // The newest node on each level. A record's parent is the newest node one level up, with no
    // check of the prefix, which is why code order matters.
    std::array<vcl::TTreeNode*, MaxLevels> lastOfLevel{};
    vcl::TTreeNode* last = root;
    std::string previous;
    data::TField& codeField = dataSet_->FieldByName(dataField_);
    data::TField& nameField = dataSet_->FieldByName(fieldCodeName_);
    for (dataSet_->First(); !dataSet_->Eof(); dataSet_->Next()) {
        // Fixed-width char columns come padded with blanks; the node shows code and name bare.
        std::string code = codeField.AsString();
        code.erase(code.find_last_not_of(' ') + 1);
        std::string name = nameField.AsString();
        name.erase(name.find_last_not_of(' ') + 1);
        int level = LevelOf(code);
        if (level < 0) continue;
        // The picture of a node is known only when the next code arrives: a longer one is taken as
        // its child, so 011 after 01 makes 01 closed, while 02 after 011 makes 011 a leaf.
        if (HasImages() && last && last != root)
            SetImage(last, code.size() > previous.size() ? ImageClosed : ImageLeaf);
        vcl::TTreeNode* parent = root;
        // A new top-level code starts a fresh branch; clearing the array keeps later codes from
        // landing under the former one.
        if (level == 0)
            lastOfLevel.fill(nullptr);
        else
            parent = lastOfLevel[level - 1];
        std::string text = code + " " + name;
        vcl::TTreeNode* node = parent ? nodes.AddChild(parent, text) : nodes.Add(nullptr, text);
        lastOfLevel[level] = node;
        last = node;
        previous = code;
    }
    if (HasImages() && last && last != root) SetImage(last, ImageLeaf);
}

// A null parent means the top-level nodes. The cast is there only to reach Items(); the search
// changes nothing.
vcl::TTreeNode* TDBTree::FindAmong(vcl::TTreeNode* parent, const std::string& prefix) const {
    vcl::TTreeNode* node =
        parent ? parent->GetFirstChild() : const_cast<TDBTree*>(this)->Items().GetFirstNode();
    for (; node; node = node->GetNextSibling())
        if (NodeCode(node) == prefix) return node;
    return nullptr;
}

vcl::TTreeNode* TDBTree::FindChildNode(vcl::TTreeNode* node, const std::string& code) const {
    return FindAmong(node, code);
}

vcl::TTreeNode* TDBTree::FindNode(const std::string& code) const {
    if (code.empty()) return nullptr;
    int level = LevelOf(code);
    if (level < 0) return nullptr;
    vcl::TTreeNode* top = nullptr;
    if (!rootName_.empty()) {
        top = const_cast<TDBTree*>(this)->Items().GetFirstNode();
        if (!top) return nullptr;
    }
    // For 0111 under 2-1-1-2 the steps are 01, 011 and 0111; a missing one ends the walk with
    // nullptr.
    vcl::TTreeNode* node = FindAmong(top, code.substr(0, cumulative_[0]));
    for (int i = 1; node && i <= level; ++i)
        node = FindChildNode(node, code.substr(0, cumulative_[i]));
    return node;
}

vcl::TTreeNode* TDBTree::FindParentNode(const std::string& code) const {
    if (levelCount_ == 0) return nullptr;
    int length = static_cast<int>(code.size());
    if (length == cumulative_[0] && !rootName_.empty())
        return const_cast<TDBTree*>(this)->Items().GetFirstNode();
    int level = LevelOf(code);
    // The parent's length is the sum up to the level less the level's own length: 011 gives 3 - 1
    // = 2, so 01. A top-level code gives 0, and FindNode returns nullptr for the empty code.
    int parentLength =
        level >= 0 ? cumulative_[level] - levels_[level] : cumulative_[levelCount_ - 1];
    return FindNode(code.substr(0, parentLength));
}

bool TDBTree::AddNode(const std::string& code, const std::string& name) {
    if (FindNode(code)) return false;
    vcl::TTreeNode* parent = FindParentNode(code);
    // A code no longer than the first level may do without a parent and goes to the top; a longer
    // one may not.
    if (!parent && levelCount_ > 0 && static_cast<int>(code.size()) > cumulative_[0]) return false;
    std::string text = code + " " + name;
    vcl::TTreeNode* node;
    if (parent) {
        node = Items().AddChild(parent, text);
        if (HasImages()) SetImage(parent, ImageClosed);
    } else {
        node = Items().Add(nullptr, text);
    }
    if (HasImages()) SetImage(node, ImageLeaf);
    return true;
}

bool TDBTree::DeleteNode(const std::string& code) {
    vcl::TTreeNode* node = FindNode(code);
    if (!node) return false;
    // Read before the delete, since the node is gone afterwards.
    vcl::TTreeNode* parent = node->Parent();
    Items().Delete(node);
    if (HasImages() && parent && parent->Count() == 0) SetImage(parent, ImageLeaf);
    return true;
}

void TDBTree::ModifyNode(const std::string& oldCode, const std::string& oldName,
                         const std::string& newName, const std::string& newCode) {
    std::string code = newCode.empty() ? oldCode : newCode;
    std::string name = newName.empty() ? oldName : newName;
    vcl::TTreeNode* old = FindNode(oldCode);
    if (!old) return;
    if (code != oldCode) {
        // The descendants follow the node in tree order, parents before their children, so
        // each finds its new parent already added.
        std::vector<std::pair<std::string, std::string>> moved;
        for (vcl::TTreeNode* n = old->GetFirstChild(); n; n = n->GetNext()) {
            std::string childCode = NodeCode(n);
            if (childCode.compare(0, oldCode.size(), oldCode) != 0) break;
            std::size_t blank = n->Text().find(' ');
            std::string childName = blank == std::string::npos ? "" : n->Text().substr(blank + 1);
            // With 01 changed to 02, the child 011 keeps its tail 1 and becomes 021.
            moved.emplace_back(code.substr(0, oldCode.size()) + childCode.substr(oldCode.size()),
                               childName);
        }
        AddNode(code, name);
        for (const auto& [childCode, childName] : moved) AddNode(childCode, childName);
        DeleteNode(oldCode);
    } else if (name != oldName || old->Text() != code + " " + name) {
        old->SetText(code + " " + name);
    }
}

}  // namespace common
