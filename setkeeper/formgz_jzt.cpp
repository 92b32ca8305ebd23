/*
 * Collects the payroll module's start date, edition and employee-type code scheme, and passes them
 * to CreatePayrollSet. The scheme lives in scheme_, which LevelChange rebuilds from the spin edits
 * and Answers reads. Two radio groups together choose one of three editions.
 */
#include "setkeeper/formgz_jzt.h"

#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/vcl/place.h"
#include "setkeeper/accountsets/codelevels.h"
#include "setkeeper/messages.h"

namespace setkeeper {

TFormGZ_JZt::TFormGZ_JZt(vcl::TComponent* owner, const TCurrentSet& set)
    : TModuleWizardForm(owner, "FormGZ_JZt", "新建工资账套", set.database), setNumber_(set.no) {
    SetHelpContext(10110);
    vcl::TWinControl* codes = CodesPage();
    vcl::Place<vcl::TLabel>(this, codes, "LabelStart", 16, 20, 130, 16, "工资账套启用日期：");
    DateTimePickerStart =
        vcl::Place<vcl::TDateTimePicker>(this, codes, "DateTimePickerStart", 150, 16, 160, 22);
    DateTimePickerStart->SetDateFormat(vcl::dfLong);
    DateTimePickerStart->SetDate(base::Date());
    RadioGroupEdition = vcl::Place<vcl::TRadioGroup>(this, codes, "RadioGroupEdition", 16, 48, 216,
                                                     56, " 版本类型 ");
    RadioGroupEdition->Items().Add("统发版");
    RadioGroupEdition->Items().Add("标准版");
    RadioGroupEdition->SetColumns(2);
    RadioGroupEdition->SetItemIndex(0);
    RadioGroupUser =
        vcl::Place<vcl::TRadioGroup>(this, codes, "RadioGroupUser", 248, 48, 216, 56, " 用户类型 ");
    RadioGroupUser->Items().Add("核算中心");
    RadioGroupUser->Items().Add("地方单位");
    RadioGroupUser->SetColumns(2);
    RadioGroupUser->SetItemIndex(0);
    // The user kind applies to the first edition only, so its group is hidden for the other.
    // Returning to the first edition selects 核算中心 again, whatever was chosen before.
    RadioGroupEdition->OnClick = [this](vcl::TObject*) {
        bool unified = RadioGroupEdition->ItemIndex() == 0;
        RadioGroupUser->SetVisible(unified);
        if (unified) RadioGroupUser->SetItemIndex(0);
    };

    auto* group = vcl::Place<vcl::TGroupBox>(this, codes, "GroupBoxScheme", 16, 116, 448, 184,
                                             " 职员类型编码 ");
    AddLevelSpinEdits(group, scheme_);

    ShowStep(0);
    DoCreate();
}

// Rebuilds scheme_ and its label from the spin edits. Levels 3, 0, 2 keep only the 3, because the
// loop stops at the zero. Levels 4, 4, 5 add up to 13, so the message appears and the scheme keeps
// 4 and 4; the spin edits themselves are not changed.
void TFormGZ_JZt::LevelChange() {
    // The scheme runs up to the first empty level; the code may not grow beyond 12 digits.
    CodeLevels levels{};
    int total = 0;
    for (int k = 0; k < 8; ++k) {
        int length = SpinEditLevels[k]->Value();
        if (length == 0) break;
        total += length;
        if (total > 12) {
            ShowError("总长度不能超过12位");
            break;
        }
        levels[k] = length;
    }
    scheme_ = CodeSchemeText(levels);
    LabelScheme->SetCaption(scheme_);
}

NewPayrollSet TFormGZ_JZt::Answers() const {
    NewPayrollSet set;
    set.setNumber = setNumber_;
    set.startDate = base::FormatDateTime("yyyymmdd", DateTimePickerStart->Date());
    set.today = base::FormatDateTime("yyyymmdd", base::Date());
    set.employeeTypeScheme = scheme_;
    // The edition is tested first, so a choice left in the hidden user group has no effect on the
    // standard edition. With the first edition, user index 1 gives UnifiedLocal and index 0
    // UnifiedCentre.
    if (RadioGroupEdition->ItemIndex() == 1)
        set.edition = PayrollEdition::Standard;
    else if (RadioGroupUser->ItemIndex() == 1)
        set.edition = PayrollEdition::UnifiedLocal;
    else
        set.edition = PayrollEdition::UnifiedCentre;
    return set;
}

ModuleCreationResult TFormGZ_JZt::CreateModule(sqlserver::Session& session,
                                               const ModuleCreationOptions& options) {
    return CreatePayrollSet(session, Answers(), options);
}

const char* TFormGZ_JZt::FailureWords() const {
    return "建立工资账套时出现错误,服务器返回的错误信息如下:\r\n";
}

}  // namespace setkeeper
