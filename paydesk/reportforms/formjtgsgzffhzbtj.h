#pragma once

#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "条件--[集团公司工资发放汇总表]": the wage item and the pay year of the group pay-out
// summary. OK checks the year, then the item (its column found by name); a category without a
// paid year answers "当前工资类别无数据". The report reads the boxes while it opens.
class TFormJTGSgzFfHzbTJ : public vcl::TForm {
public:
    explicit TFormJTGSgzFfHzbTJ(vcl::TComponent* owner);

    std::string FieldName;  // the chosen item's column, after OK
    bool YearValid = false;

    vcl::TComboBox* ComboBoxXMmc = nullptr;
    vcl::TSpinEdit* SpinEdityear = nullptr;
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;
    vcl::TBitBtn* BitBtnHelp = nullptr;

    void FormShow();
    bool CheckItem();
    void BitBtnOkClick();
};

// Needs "(工资)工资发放汇总表_查阅"; shows the dialog modally and, on OK, the report; the dialog
// is freed afterwards.
void OpenGroupPayoutSummaryConditions();

}  // namespace paydesk
