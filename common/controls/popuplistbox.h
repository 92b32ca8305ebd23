#pragma once

// The drop-down list of the grids' editors. Typed characters gather into a search text (at
// most 32 bytes) that starts afresh when more than two seconds passed since the last one
// (on the suite's clock); the first item that begins with it is selected.

#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/vcl/stdctrls.h"

namespace common {

class TPopupListbox : public vcl::TListBox {
public:
    explicit TPopupListbox(vcl::TComponent* owner);
    const std::string& SearchText() const { return search_; }
    void ClearSearch() { search_.clear(); }
    static constexpr int ItemHeight = 11;

    // Shows the items below an editor (above it when the form has no room below), at least
    // as wide as the editor and its button and as wide as the widest item + 10, as many
    // whole rows high as there are items, at most `rows`.
    void DropDown(vcl::TWinControl& editor, int buttonWidth, const std::vector<std::string>& items,
                  const vcl::TFont& font, int rows);
    // Up and Down move the selection while the list is open.
    void StepSelection(vcl::WORD key);

protected:
    void KeyPress(char& key) override;

private:
    std::string search_;
    base::TDateTime lastKey_ = 0;
    char pendingLead_ = 0;
};

}  // namespace common
