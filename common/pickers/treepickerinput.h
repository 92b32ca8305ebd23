#pragma once

#include <functional>

namespace vcl {
class TBitBtn;
class TEdit;
class TForm;
class TLabel;
class TRadioGroup;
}  // namespace vcl

namespace common {

// The lower part of the tree pickers (330 wide), under their tree: the input-mode group
// " 输入(&I) " ("按代码", "按名称" and, where the kind has one, "按助记码"; the first chosen), the
// label "代码" and the input box, then "确定(&O)" (the default button) and "取消(&C)" (which
// cancels the dialog). Choosing a mode names the label after it ("代码", "名称", "助记码").
struct TTreePickerInput {
    vcl::TRadioGroup* Modes;
    vcl::TLabel* Label;
    vcl::TEdit* Edit;
    vcl::TBitBtn* Ok;
    vcl::TBitBtn* Cancel;
};
// `modeChosen` runs after a mode was chosen and the label renamed, `typed` whenever the box's
// text changes, `ok` on 确定.
TTreePickerInput PlaceTreePickerInput(vcl::TForm* form, bool withMnemonic,
                                      std::function<void()> modeChosen, std::function<void()> typed,
                                      std::function<void()> ok);

}  // namespace common
