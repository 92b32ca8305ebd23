/*
 * Adds a start date and a number of decimals to the wizard's finish page and creates the budget
 * module from them. The base form supplies the page and calls the overrides: MayFinish checks the
 * typed decimals, and CreateModule passes the answers on with the script folder.
 */
#include "setkeeper/formbg_jzt.h"

#include <cctype>

#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/base/strutils.h"
#include "platform/vcl/place.h"
#include "setkeeper/messages.h"

namespace setkeeper {

TFormBG_JZT::TFormBG_JZT(vcl::TComponent* owner, const TCurrentSet& set, std::string programFolder)
    : TModuleWizardForm(owner, "FormBG_JZT", "建立财务预算管理与分析系统帐套", set.database,
                        nullptr),
      programFolder_(std::move(programFolder)) {
    vcl::TWinControl* page = FinishPage();
    vcl::Place<vcl::TLabel>(this, page, "LabelStart", 16, 212, 100, 16, "系统启用日期：");
    DateTimePickerStart =
        vcl::Place<vcl::TDateTimePicker>(this, page, "DateTimePickerStart", 120, 208, 140, 22);
    DateTimePickerStart->SetDate(base::Date());
    vcl::Place<vcl::TLabel>(this, page, "LabelDecimals", 16, 248, 100, 16, "金额小数位数：");
    SpinEditDecimals = vcl::Place<vcl::TSpinEdit>(this, page, "SpinEditDecimals", 120, 244, 60, 22);
    SpinEditDecimals->SetMinValue(0);
    SpinEditDecimals->SetMaxValue(6);
    // Limits typing to one character, but a letter, a 7 or an empty field can still be entered,
    // which is why MayFinish checks again.
    SpinEditDecimals->SetMaxLength(1);
    SpinEditDecimals->SetValue(2);
    LabelSummary->SetCaption(
        "预算管理与分析系统与账务系统联合使用，必须先建立账务账套。\r\n"
        "请单击[完成]确定开始建账，否则请按[取消]退出。");
    ShowStep(1);
    DoCreate();
}

// Reads the controls as they stand. The date becomes eight digits, with month and day zero-filled.
NewBudgetSet TFormBG_JZT::Answers() const {
    return {base::FormatDateTime("yyyymmdd", DateTimePickerStart->Date()),
            SpinEditDecimals->Value()};
}

// Tests the text rather than the numeric value, so an empty field or a letter is refused too. "6"
// passes; "7" and "10" do not. On refusal the focus returns to the field.
bool TFormBG_JZT::MayFinish() {
    const std::string text(base::Trim(SpinEditDecimals->Text()));
    // The cast keeps isdigit defined for bytes above 127, which a signed char would pass as
    // negative numbers.
    if (text.size() == 1 && std::isdigit(static_cast<unsigned char>(text[0])) && text[0] <= '6')
        return true;
    ShowWarning("小数位数请输入0-6数字");
    SpinEditDecimals->SetFocus();
    return false;
}

ModuleCreationResult TFormBG_JZT::CreateModule(sqlserver::Session& session,
                                               const ModuleCreationOptions& options) {
    return CreateBudgetSet(session, Answers(), programFolder_, options);
}

const char* TFormBG_JZT::FailureWords() const {
    // Ends with a line break so that the server's message starts on its own line.
    return "建立预算账套时出现错误,服务器返回的错误信息如下:\r\n";
}

}  // namespace setkeeper
