/*
 * Fills the first page of the fixed-asset wizard with the start date, unit kind, fund-asset option
 * and category code levels. Answers gathers them into a NewFixedAssetSet, taking the code scheme
 * from the base form.
 */
#include "setkeeper/formfa_jzt.h"

#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/vcl/place.h"
#include "setkeeper/messages.h"

namespace setkeeper {

TFormFA_JZt::TFormFA_JZt(vcl::TComponent* owner, const TCurrentSet& set)
    : TFixedAssetWizardForm(owner, "FormFA_JZt", "新建固定资产账套", set.database) {
    vcl::TWinControl* codes = CodesPage();
    vcl::Place<vcl::TLabel>(this, codes, "LabelStart", 16, 20, 100, 16, "账套启用日期：");
    DateTimePickerStart =
        vcl::Place<vcl::TDateTimePicker>(this, codes, "DateTimePickerStart", 120, 16, 140, 22);
    DateTimePickerStart->SetDate(base::Date());
    vcl::Place<vcl::TLabel>(this, codes, "LabelUnitKind", 16, 56, 100, 16, "单位性质：");
    ComboBoxUnitKind =
        vcl::Place<vcl::TComboBox>(this, codes, "ComboBoxUnitKind", 120, 52, 140, 22);
    // A drop-down list takes no typed text, so the choice is one of the two entries below.
    ComboBoxUnitKind->SetStyle(vcl::csDropDownList);
    // The order of the entries matters: Answers takes index 0 as administrative, and index 1, the
    // enterprise, is preselected.
    ComboBoxUnitKind->Items().Add("行政事业");
    ComboBoxUnitKind->Items().Add("企业");
    ComboBoxUnitKind->SetItemIndex(1);
    CheckBoxFundAssets = vcl::Place<vcl::TCheckBox>(this, codes, "CheckBoxFundAssets", 280, 54, 180,
                                                    20, "预置基金资产类别");

    auto* group = vcl::Place<vcl::TGroupBox>(this, codes, "GroupBoxScheme", 16, 96, 448, 190,
                                             " 固定资产类别编码 ");
    AddSchemeLevels(group);

    ShowStep(0);
    DoCreate();
}

NewFixedAssetSet TFormFA_JZt::Answers() const {
    NewFixedAssetSet set;
    // The date is passed as eight digits without separators, so 1 March 2004 becomes 20040301.
    set.startDate = base::FormatDateTime("yyyymmdd", DateTimePickerStart->Date());
    set.categoryScheme = Scheme();
    set.administrative = ComboBoxUnitKind->ItemIndex() == 0;
    set.fundAssets = CheckBoxFundAssets->Checked();
    return set;
}

}  // namespace setkeeper
