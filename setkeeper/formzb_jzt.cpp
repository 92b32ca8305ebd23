/*
 * Builds a two-page wizard in code and turns its controls into the record the fiscal-indicator
 * module is created from. The constructor fills the pages supplied by the base form and sets the
 * defaults; Answers reads the controls back, and CreateModule passes that record on together with
 * the program folder. The set number and the folder are kept from construction, since neither has
 * a control on the pages.
 */
#include "setkeeper/formzb_jzt.h"

#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/vcl/place.h"

namespace setkeeper {

namespace {

// The order of the two items matters: Answers takes index 0 as monthly numbering and anything else
// as yearly. Index 0 is preselected, so monthly is the default for both groups.
vcl::TRadioGroup* NumberingGroup(vcl::TComponent* owner, vcl::TWinControl* page, const char* name,
                                 int left, const char* caption) {
    auto* group = vcl::Place<vcl::TRadioGroup>(owner, page, name, left, 224, 210, 70, caption);
    group->Items().Add("按月统一编号");
    group->Items().Add("按年统一编号");
    group->SetItemIndex(0);
    return group;
}

}  // namespace

TFormZB_JZT::TFormZB_JZT(vcl::TComponent* owner, const TCurrentSet& set, std::string programFolder)
    : TModuleWizardForm(owner, "FormZB_JZT", "建立财政指标与拨款管理系统帐套", set.database,
                        "1. 请选择支付方式"),
      setNumber_(set.no),
      programFolder_(std::move(programFolder)) {
    vcl::TWinControl* first = CodesPage();
    RadioButtonCentral = vcl::Place<vcl::TRadioButton>(this, first, "RadioButtonCentral", 16, 24,
                                                       200, 20, "国库集中支付");
    RadioButtonNotCentral = vcl::Place<vcl::TRadioButton>(this, first, "RadioButtonNotCentral", 16,
                                                          52, 200, 20, "非国库集中支付");
    RadioButtonNotCentral->SetChecked(true);
    CheckBoxDemo = vcl::Place<vcl::TCheckBox>(this, first, "CheckBoxDemo", 16, 92, 200, 20,
                                              "演示账套(演示数据)");
    CheckBoxDemo->SetChecked(true);
    vcl::Place<vcl::TLabel>(this, first, "LabelNote", 16, 132, 440, 32,
                            "财政指标与拨款管理系统需要建立在财政预算类的账务账套上。");

    LabelSteps[1]->SetCaption("2. 帐套参数设置");
    vcl::TWinControl* second = FinishPage();
    vcl::Place<vcl::TLabel>(this, second, "LabelStart", 16, 196, 100, 16, "系统启用日期：");
    DateTimePickerStart =
        vcl::Place<vcl::TDateTimePicker>(this, second, "DateTimePickerStart", 120, 192, 140, 22);
    DateTimePickerStart->SetDate(base::Now());
    RadioGroupOrders = NumberingGroup(this, second, "RadioGroupOrders", 16, " 拨款单编号 ");
    RadioGroupVouchers = NumberingGroup(this, second, "RadioGroupVouchers", 240, " 支付凭证编号 ");
    // The voucher group's visibility is worked out on each move forward, so a payment kind changed
    // on the first page takes effect the next time the second is shown. The handler must also turn
    // the page itself.
    BitBtnNext->OnClick = [this](vcl::TObject*) {
        RadioGroupVouchers->SetVisible(RadioButtonCentral->Checked());
        ShowStep(1);
    };
    ShowStep(0);
    DoCreate();
}

// The voucher group is read even while hidden, so with non-central payment monthlyVouchers still
// follows its selected item. The date becomes eight digits: 5 March 2024 gives "20240305".
NewFiscalIndicatorSet TFormZB_JZT::Answers() const {
    NewFiscalIndicatorSet set;
    set.setNumber = setNumber_;
    set.startDate = base::FormatDateTime("yyyymmdd", DateTimePickerStart->Date());
    set.centralTreasury = RadioButtonCentral->Checked();
    set.demo = CheckBoxDemo->Checked();
    set.monthlyOrders = RadioGroupOrders->ItemIndex() == 0;
    set.monthlyVouchers = RadioGroupVouchers->ItemIndex() == 0;
    return set;
}

ModuleCreationResult TFormZB_JZT::CreateModule(sqlserver::Session& session,
                                               const ModuleCreationOptions& options) {
    return CreateFiscalIndicatorSet(session, Answers(), programFolder_, options);
}

const char* TFormZB_JZT::FailureWords() const {
    return "建立财政指标与拨款账套时出现错误,服务器返回的错误信息如下:\r\n";
}

}  // namespace setkeeper
