/*
 * Places the input controls shared by the tree pickers on a form and wires them to the caller's
 * three callbacks. The returned pointers are not owning and serve the caller for reading the mode
 * and the text.
 */
#include "common/pickers/treepickerinput.h"

#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/place.h"
#include "platform/vcl/stdctrls.h"

namespace common {

TTreePickerInput PlaceTreePickerInput(vcl::TForm* form, bool withMnemonic,
                                      std::function<void()> modeChosen, std::function<void()> typed,
                                      std::function<void()> ok) {
    TTreePickerInput input;
    input.Modes =
        vcl::Place<vcl::TRadioGroup>(form, form, "RadioGroupInput", 8, 314, 314, 44, " 输入(&I) ");
    input.Modes->Items().Add("按代码");
    input.Modes->Items().Add("按名称");
    if (withMnemonic) input.Modes->Items().Add("按助记码");
    input.Modes->SetColumns(3);
    // The first mode is set before OnClick is attached below, so this does not run modeChosen
    // while the controls are still being built.
    input.Modes->SetItemIndex(0);

    input.Label = vcl::PlaceFixedLabel(form, form, "LabelInput", 8, 369, 56, 18, "代码");
    input.Edit = vcl::Place<vcl::TEdit>(form, form, "EditInput", 66, 366, 256, 22);
    input.Edit->OnChange = [typed = std::move(typed)](vcl::TObject*) { typed(); };

    input.Ok = vcl::Place<vcl::TBitBtn>(form, form, "BitBtnOK", 146, 396, 84, 28, "确定(&O)");
    input.Ok->SetDefault(true);
    input.Ok->OnClick = [ok = std::move(ok)](vcl::TObject*) { ok(); };
    input.Cancel =
        vcl::Place<vcl::TBitBtn>(form, form, "BitBtnCancel", 238, 396, 84, 28, "取消(&C)");
    input.Cancel->SetCancel(true);
    input.Cancel->SetModalResult(vcl::mrCancel);

    input.Modes->OnClick = [modes = input.Modes, label = input.Label,
                            modeChosen = std::move(modeChosen)](vcl::TObject*) {
        static const char* const labels[] = {"代码", "名称", "助记码"};
        const int mode = modes->ItemIndex();
        // ItemIndex is -1 when no mode is chosen; the check keeps the index inside labels, and
        // modeChosen still runs with the old caption.
        if (mode >= 0 && mode <= 2) label->SetCaption(labels[mode]);
        modeChosen();
    };
    return input;
}

}  // namespace common
