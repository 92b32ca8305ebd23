/*
 * Fills the first page of the fixed-asset wizard for the foreign-investment edition, with the code
 * levels above the start date. Answers marks the set with that edition.
 */
#include "setkeeper/formfa_jzt_3.h"

#include "platform/base/datetime.h"
#include "platform/vcl/application.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/place.h"

namespace setkeeper {

TFormFA_JZt_3::TFormFA_JZt_3(vcl::TComponent* owner, const TCurrentSet& set)
    : TFixedAssetWizardForm(owner, "FormFA_JZt_3", "新建固定资产账套(三资版)", set.database) {
    vcl::TWinControl* codes = CodesPage();
    auto* group = vcl::Place<vcl::TGroupBox>(this, codes, "GroupBoxScheme", 16, 16, 448, 190,
                                             " 固定资产类别编码 ");
    AddSchemeLevels(group);
    vcl::Place<vcl::TLabel>(this, codes, "LabelStart", 16, 226, 100, 16, "账套启用日期：");
    DateTimePickerStart =
        vcl::Place<vcl::TDateTimePicker>(this, codes, "DateTimePickerStart", 120, 222, 140, 22);
    // The picker starts at a fixed date, 10 December 1998, and not at today's.
    DateTimePickerStart->SetDate(base::EncodeDate(1998, 12, 10));
    BitBtnHelp->OnClick = [](vcl::TObject*) { vcl::Application->HelpJump("ZW_XJZT"); };

    ShowStep(0);
    DoCreate();
}

NewFixedAssetSet TFormFA_JZt_3::Answers() const {
    // Only the edition, start date and scheme are set here; the unit kind and fund-asset fields
    // keep the defaults of NewFixedAssetSet.
    NewFixedAssetSet set;
    set.edition = FixedAssetEdition::ForeignInvestment;
    set.startDate = base::FormatDateTime("yyyymmdd", DateTimePickerStart->Date());
    set.categoryScheme = Scheme();
    return set;
}

}  // namespace setkeeper
