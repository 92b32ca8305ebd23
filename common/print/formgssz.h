#pragma once

// The column format dialog of the user reports ("格式设置"): display type, width, decimals
// and alignment of a column, read from and written back to the column being defined.

#include "common/print/userreportsql.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace common {

class TWEdit;

class TFormGsSz : public vcl::TForm {
public:
    // Works on the format fields of `column`; they change only on 确定(&O).
    TFormGsSz(vcl::TComponent* owner, TReportColumn& column);

    vcl::TComboBox* ComboBoxShowLx;
    TWEdit* WEditdataWid;
    TWEdit* WEditDataDEc;
    vcl::TComboBox* ComboBoxAlign;
    vcl::TButton* ButtonOk;
    vcl::TButton* ButtonCancel;

    void OkClick();

private:
    TReportColumn& column_;
};

}  // namespace common
