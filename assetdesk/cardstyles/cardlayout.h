#pragma once

#include <string>
#include <vector>

#include "common/controls/fxpanel.h"
#include "platform/vcl/graphics.h"

namespace assetdesk {

// The font style of a layout row's effect code: the units digit 1 italic, 2 bold, 3 both; the
// tens digit 1 strike-out, 2 underline, 3 both.
vcl::TFontStyles FontStyleOfEffect(int effect);
// The effect code of a font style, as the card-style designer stores it.
int EffectOfFontStyle(vcl::TFontStyles style);
// The style character a panel's look is stored as: '1' thin, '2' thick, '3' dotted line, '4'
// date item, '0' item or title.
char StyleCharOf(common::TFXStyle style);

// Lays a card out from a card style: one TFXPanel per layout row of the session's company
// (FA_YS, or the label layout FA_YSOUT), owned by `owner`, inside `box`, in the rows' order,
// with its position, width, caption, font and element number (Tag). Panels that are neither
// read-only nor movable get the picker button on the items that have a picker. Gives the
// panels made; none without an owner or a box.
std::vector<common::TFXPanel*> BuildCardPanelsFromStyle(int style, vcl::TComponent* owner,
                                                        vcl::TWinControl* box, bool readOnly,
                                                        bool movable, bool labels = false);

}  // namespace assetdesk
