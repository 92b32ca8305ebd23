/*
 * Keeps a company and a month in the header of a group report and passes them to the derived
 * report's Load. code_ holds the company last handed in, picked or accepted by a refresh. The
 * period keys load with that code without reading the company edit, while a refresh reads the edit
 * and checks it first.
 */
#include "assetdesk/reports/forms/formgroupcompanyreport.h"

#include "assetdesk/cardforms/codenameedits.h"
#include "assetdesk/codes/assetpickers.h"
#include "assetdesk/reports/forms/groupperiod.h"
#include "platform/base/strutils.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/spin.h"

namespace assetdesk {

TFormGroupCompanyReport::TFormGroupCompanyReport(vcl::TComponent* owner, const TSetup& setup)
    : TFormReportBase(owner, setup) {
    ComboEditGsdm = AddHeaderCodeEdit("ComboEditGsdm", "公司：", 190, 'G');
    ComboEditGsdm->OnButtonClick = [this](vcl::TObject*) {
        // Clearing first means that no earlier company survives if the picker sets nothing; the
        // edit then holds a lone blank, which the refresh trims to empty and takes as the whole
        // group.
        code_.clear();
        name_.clear();
        PickCompany(code_, name_);
        ComboEditGsdm->SetText(std::string(base::Trim(code_)) + " " +
                               std::string(base::Trim(name_)));
    };
    BindGroupPeriodKeys(*SpinEditYear, *SpinEditmonth,
                        [this] { Load(code_, HeaderYear(), HeaderMonth(), false); });
}

void TFormGroupCompanyReport::ShowConditions(const std::string& code, const std::string& name,
                                             const std::string& year, const std::string& month) {
    code_ = std::string(base::Trim(code));
    name_ = std::string(base::Trim(name));
    // The edits must be filled before the refresh, which reads the company and the period back
    // from them.
    ComboEditGsdm->SetText(code_ + " " + name_);
    SpinEditYear->SetText(year);
    SpinEditmonth->SetText(month);
    BeforeShow();
    RefreshClick();
    ArrangePage();
}

void TFormGroupCompanyReport::RefreshClick() {
    if (!CheckGroupPeriod(*SpinEditYear, *SpinEditmonth, true)) return;
    if (base::Trim(ComboEditGsdm->Text()).empty()) {
        // An empty edit skips the company check, and typed goes out as false.
        code_.clear();
    } else {
        if (!CheckCompanyEdit(*ComboEditGsdm)) return;
        code_ = SplitCodeName(ComboEditGsdm->Text()).code;
    }
    Load(code_, HeaderYear(), HeaderMonth(), !code_.empty());
}

}  // namespace assetdesk
