/*
 * Walks the container's tab order for the first tab stop that can take the focus and is no button.
 * Focusing builds on that search and leaves the focus alone when it finds nothing.
 */
#include "platform/vcl/firstfield.h"

#include <algorithm>

namespace vcl {

TWinControl* FirstField(const TWinControl& container, const TWinControl* after) {
    const std::vector<TWinControl*> order = container.GetTabOrderList();
    auto from = order.begin();
    if (after) {
        from = std::find(order.begin(), order.end(), after);
        // A control outside the list starts the search from the top; the last one in it leaves
        // nothing to search.
        from = from == order.end() ? order.begin() : std::next(from);
    }
    for (auto it = from; it != order.end(); ++it) {
        TWinControl* c = *it;
        if (c->TabStop() && !c->ActsAsButton() && c->CanFocus()) return c;
    }
    return nullptr;
}

bool FocusFirstField(TWinControl& container, const TWinControl* after) {
    TWinControl* field = FirstField(container, after);
    if (!field) return false;
    field->SetFocus();
    return true;
}

bool ReturnMovesOn(const TWinControl& control) {
    return !control.ActsAsButton() && !control.WantsKey(VK_RETURN, {});
}

}  // namespace vcl
