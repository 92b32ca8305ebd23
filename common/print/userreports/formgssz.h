#pragma once

// The column format dialog of the user reports ("格式设置"): display type, width, decimals
// and alignment of a column, read from and written back to the column being defined.

#include "common/print/userreports/userreportsql.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace common {

class TWEdit;

class TFormGsSz : public vcl::TForm {
public:
    // Works on the format fields of `column`; they change only on 确定(&O).
    TFormGsSz(vcl::TComponent* owner, TReportColumn& column);

    vcl::TComboBox* ComboBoxShowLx = nullptr;
    TWEdit* WEditdataWid = nullptr;
    TWEdit* WEditDataDEc = nullptr;
    vcl::TComboBox* ComboBoxAlign = nullptr;
    vcl::TButton* ButtonOk = nullptr;
    vcl::TButton* ButtonCancel = nullptr;

    void OkClick();

private:
    TReportColumn& column_;
};

}  // namespace common
