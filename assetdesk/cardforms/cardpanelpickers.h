#pragma once

#include <string>

#include "assetdesk/cards/cardcontext.h"
#include "common/controls/fxpanel.h"
#include "platform/vcl/controls.h"

namespace vcl {
class TOpenDialog;
}

namespace assetdesk {

// What a card form's pickers differ in.
struct TCardPickerOptions {
    // The edit form picks the category of "类别代码" and always the departments that carry a
    // depreciation account for "部门名称".
    bool editForm = false;
};

// The ellipsis button of a card panel (or F2 in it): the code picker of its item, whose
// chosen name goes into the panel, or the picture file for "资产图片". A department chosen
// for "部门名称" brings its depreciation account and, under the asset-code kind "BM", a new
// asset code under it. Panels without a picker do nothing.
void PickForCardPanel(common::TFXPanel& panel, vcl::TWinControl& box, const TCardContext& context,
                      vcl::TOpenDialog& pictures, const TCardPickerOptions& options = {});

}  // namespace assetdesk
