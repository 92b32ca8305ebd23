#pragma once

#include <memory>
#include <string>

#include "paydesk/reportforms/payrunboxes.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "条件--[职员项目工资统计表]": the wage item, the pay year and the span of its runs of the
// employee item statistics. OK checks the item (its column found by name), the year and the
// runs; a year without a run answers "当前工资类别无数据". The report reads the boxes while it
// opens.
class TFormXmBmLbgyfxbTj : public vcl::TForm {
public:
    explicit TFormXmBmLbgyfxbTj(vcl::TComponent* owner);
    ~TFormXmBmLbgyfxbTj() override;

    std::string FieldName;  // the chosen item's column, after OK

    vcl::TComboBox* ComboBoxXMmc = nullptr;
    vcl::TSpinEdit* SpinEdityear = nullptr;
    vcl::TSpinEdit* SpinEditStartCs = nullptr;
    vcl::TSpinEdit* SpinEditEndCs = nullptr;
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;
    vcl::TBitBtn* BitBtnHelp = nullptr;

    void FormShow();
    bool CheckItem();
    void BitBtnOkClick();

private:
    std::unique_ptr<TPayRunBoxes> runBoxes_;
};

// Needs "(工资)职员项目工资统计表_查阅"; shows the dialog modally and, on OK, the report; the
// dialog is freed afterwards.
void OpenEmployeeItemStatisticsConditions();

}  // namespace paydesk
