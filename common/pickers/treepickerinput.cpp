#include "common/pickers/treepickerinput.h"

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/place.h"
#include "platform/vcl/stdctrls.h"

namespace common {

TTreePickerInput PlaceTreePickerInput(vcl::TForm* form, std::function<void()> typed,
                                      std::function<void()> ok) {
    TTreePickerInput input;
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
    return input;
}

}  // namespace common
