#pragma once

#include <string>

#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"
#include "setkeeper/accountsets/zbsetcreation.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/modulewizardform.h"

namespace setkeeper {

// "建立财政指标与拨款管理系统帐套": adds the fiscal-indicator module to the chosen account set.
// Page 1 collects the kind of payment and whether demonstration data is loaded; page 2 the
// start date and the numbering of appropriation orders and (for central treasury payment only)
// of payment vouchers. 完成 creates the module with CreateFiscalIndicatorSet from the files of
// the program's folder and closes with mrOk.
class TFormZB_JZT : public TModuleWizardForm {
public:
    TFormZB_JZT(vcl::TComponent* owner, const TCurrentSet& set, std::string programFolder);

    // 1. 请选择支付方式
    vcl::TRadioButton* RadioButtonCentral;     // 国库集中支付
    vcl::TRadioButton* RadioButtonNotCentral;  // 非国库集中支付
    vcl::TCheckBox* CheckBoxDemo;
    // 2. 帐套参数设置
    vcl::TDateTimePicker* DateTimePickerStart;
    vcl::TRadioGroup* RadioGroupOrders;    // 拨款单编号
    vcl::TRadioGroup* RadioGroupVouchers;  // 支付凭证编号

    NewFiscalIndicatorSet Answers() const;

private:
    ModuleCreationResult CreateModule(sqlserver::Session& session,
                                      const ModuleCreationOptions& options) override;
    const char* FailureWords() const override;

    std::string setNumber_;
    std::string programFolder_;
};

}  // namespace setkeeper
