#pragma once

#include <string>
#include <utility>

#include "assetdesk/cards/cardcontext.h"
#include "platform/vcl/controls.h"

// The checks of a stored, unaudited card that is being corrected, before it is written again:
// a card added in its start month, or an original card that started before the business
// month. Each shows its warning and gives the focus to the panel concerned.
namespace assetdesk {

class TEditedCardChecks {
public:
    TEditedCardChecks(TCardContext context, vcl::TWinControl& box)
        : c_(std::move(context)), box_(box) {}

    bool CheckAddedCardBeforeSave() const;
    bool CheckOriginalCardBeforeSave() const;

private:
    bool CheckLifeAndStart(bool focusStart) const;
    bool Fail(const std::string& text, const std::string& focus = {}) const;
    std::string Content(const std::string& caption) const;
    double Number(const std::string& caption) const;

    TCardContext c_;
    vcl::TWinControl& box_;
};

}  // namespace assetdesk
