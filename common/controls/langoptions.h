#pragma once

// The kinds of components the language files hold texts of.

#include "platform/vcl/classes.h"

namespace common {

enum TALangOption {
    aoFormCaption,
    aoMenuItem,
    aoLabel,
    aoBitBtn,
    aoCheckBox,
    aoRadioButton,
    aoSpeedItem,
    aoPanel,
    aoGroupBox,
    aoRadioGroup,
    aoTHStringGrid,
    aoTHDBGrid,
    aoTHFilter,
    aoTabSet,
    aoPageControl,
    aoComboBox,
    aoStatusBar,
    aoTHBevel,
    aoListView,
    aoSprint,
    aoRxLabel,
    aoFinder,
    aoDBTree
};
constexpr int ALangOptionCount = aoDBTree + 1;
using TALangOptions = vcl::TSet<TALangOption>;

}  // namespace common
