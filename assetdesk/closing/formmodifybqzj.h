#pragma once

#include "assetdesk/closing/monthlink.h"
#include "assetdesk/monthend/adjustment.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

// The adjustment of one card's depreciation of the month, opened from the depreciation
// register on a card row.
namespace assetdesk {

class TFormModifyBqzj : public vcl::TForm {
public:
    TFormModifyBqzj(vcl::TComponent* owner, const TAdjustedRow& row, std::string zcmc);

    vcl::TGroupBox* GroupBox1 = nullptr;
    vcl::TLabel* LabelZcmc = nullptr;
    vcl::TLabel* Labelbqzj = nullptr;
    vcl::TEdit* EditZJ = nullptr;
    vcl::TBitBtn* BitBtnok = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;

    void BitBtnokClick();
    // The row's values after the adjustment (the register shows them until it is refreshed).
    const TAdjustment& Result() const { return result_; }

private:
    TMonthLink link_;
    TAdjustedRow row_;
    TAdjustment result_;
};

// Without the right "(固资)折旧登记簿_修改" says so; otherwise shows the window modally. True
// when the adjustment was saved (the register then refreshes its rows).
bool OpenDepreciationAdjustment(const TAdjustedRow& row, const std::string& zcmc);

}  // namespace assetdesk
