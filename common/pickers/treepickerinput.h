#pragma once

#include <functional>

namespace vcl {
class TBitBtn;
class TEdit;
class TForm;
class TLabel;
}  // namespace vcl

namespace common {

// The lower part of the tree pickers (330 wide), under their tree and input-mode group: the
// label "代码" and the input box, then "确定(&O)" (the default button) and "取消(&C)" (which
// cancels the dialog).
struct TTreePickerInput {
    vcl::TLabel* Label;
    vcl::TEdit* Edit;
    vcl::TBitBtn* Ok;
    vcl::TBitBtn* Cancel;
};
// `typed` runs whenever the box's text changes, `ok` on 确定.
TTreePickerInput PlaceTreePickerInput(vcl::TForm* form, std::function<void()> typed,
                                      std::function<void()> ok);

}  // namespace common
