#pragma once

#include <string>

#include "platform/vcl/controls.h"
#include "platform/vcl/treeview.h"

namespace vcl {
class TEdit;
class TButton;
}  // namespace vcl

namespace common {

// A tree drop-down: a text box showing the chosen node's text and a button that drops a tree
// below it; choosing a node sets the text and closes the drop-down. Read-only boxes take no
// typing, so the text is always a node's text (or the text the program set). The box's text is
// the control's own Text, so whatever sets a control's text (a script's "set" step) sets it.
class TmwComboTree : public vcl::TCustomControl {
public:
    explicit TmwComboTree(vcl::TComponent* owner);
    ~TmwComboTree() override;

    vcl::TTreeNodes& Items() { return tree_->Items(); }
    vcl::TTreeView* Tree() const { return tree_; }
    // The text box, for a form's key filter and selection.
    vcl::TEdit* Edit() const { return edit_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on);

    bool DroppedDown() const;
    void SetDroppedDown(bool on);
    // The user picks the node from the drop-down.
    void SimulateChoose(vcl::TTreeNode* node);

    vcl::TNotifyEvent OnChange;

protected:
    void BoundsChanged() override;
    std::string GetText() const override;
    void SetTextValue(const std::string& text) override;
    void TextChanged() override;

private:
    void Choose(vcl::TTreeNode* node);

    vcl::TEdit* edit_;
    vcl::TButton* button_;
    vcl::TTreeView* tree_;
    bool readOnly_ = true;
};

}  // namespace common
