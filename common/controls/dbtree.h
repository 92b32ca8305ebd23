#pragma once

// The code tree: a code table shown as a tree built from the codes themselves. The code rule
// ("2-1-1-2") gives the characters each level adds, so a code's length tells its level and
// its leading characters name its parent.

#include <array>
#include <memory>
#include <string>

#include "platform/data/dataset.h"
#include "platform/vcl/comctrls.h"

namespace common {

class TDBTree : public vcl::TTreeView {
public:
    static constexpr int MaxLevels = 10;

    explicit TDBTree(vcl::TComponent* owner);
    ~TDBTree() override;

    data::TDataSource* DataSource() const;
    void SetDataSource(data::TDataSource* source);
    const std::string& DataField() const { return dataField_; }
    void SetDataField(const std::string& name);
    const std::string& FieldCodeName() const { return fieldCodeName_; }
    void SetFieldCodeName(const std::string& name);
    const std::string& FieldCodeRule() const { return fieldCodeRule_; }
    // Raises base::EConvertError for a rule that is no list of 1 to 10 level lengths of 1 to
    // 255 characters; the tree keeps its former rule then.
    void SetFieldCodeRule(const std::string& rule);
    const std::string& RootName() const { return rootName_; }
    void SetRootName(const std::string& name) { rootName_ = name; }

    int LevelCount() const { return levelCount_; }
    int LevelLength(int level) const { return levels_.at(level); }
    // Sum of the lengths of levels 0..level; 0 beyond the level count.
    int CumulativeLength(int level) const { return cumulative_.at(level); }

    // The node of a code, found level by level along the rule; nullptr when any level of the
    // way has no node.
    vcl::TTreeNode* FindNode(const std::string& code) const;
    vcl::TTreeNode* FindParentNode(const std::string& code) const;
    vcl::TTreeNode* FindChildNode(vcl::TTreeNode* node, const std::string& code) const;
    // False when the code is in the tree already or its parent is missing.
    bool AddNode(const std::string& code, const std::string& name);
    // Removes the node with its subtree; false when the code is not in the tree.
    bool DeleteNode(const std::string& code);
    // An empty new code keeps the old one, an empty new name the old name. A new code re-adds
    // the node's descendants under it.
    void ModifyNode(const std::string& oldCode, const std::string& oldName,
                    const std::string& newName, const std::string& newCode);
    // Reads the whole data set from its first record; the records must come in code order.
    void Rebuild();

    // The code a node stands for: its text up to the first blank.
    static std::string NodeCode(const vcl::TTreeNode* node);
    // Level lengths of a rule; raises base::EConvertError as SetFieldCodeRule.
    static std::array<int, MaxLevels> ParseCodeRule(const std::string& rule, int& levelCount);

private:
    class Link;
    friend class Link;
    void DataActiveChanged();
    bool Ready() const;
    void RebuildIfReady();
    void ComputeCumulative();
    // The level whose cumulative length is the code's length, or -1.
    int LevelOf(const std::string& code) const;
    vcl::TTreeNode* FindAmong(vcl::TTreeNode* parent, const std::string& prefix) const;
    bool HasImages() const { return Images() != nullptr; }
    static void SetImage(vcl::TTreeNode* node, int index);

    std::unique_ptr<Link> link_;
    data::TDataSet* dataSet_ = nullptr;
    std::string dataField_, fieldCodeName_, fieldCodeRule_, rootName_;
    std::array<int, MaxLevels> levels_{};
    std::array<int, MaxLevels> cumulative_{};
    int levelCount_ = 0;
};

}  // namespace common
