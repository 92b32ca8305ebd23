/*
 * Asks for a usage state and a month and leaves the checked state in StateCode for the query and
 * the report. Leaving the code field looks its name up at once, CheckPeriod repeats the lookup
 * before the base class checks the period, and CountSql relies on the StateCode set there.
 */
#include "assetdesk/reports/forms/formjtgssyzkhztjbtj.h"

#include "assetdesk/reports/forms/groupcodeedits.h"
#include "assetdesk/reports/rows/groupstatistics.h"
#include "platform/base/strutils.h"

namespace assetdesk {

TFormJtgsSyzkHzTjbTj::TFormJtgsSyzkHzTjbTj(vcl::TComponent* owner)
    : TFormGroupReportTj(owner, {"FormJtgsSyzkHzTjbTj", "条件--[集团公司使用状况汇总统计表]",
                                 "选择集团公司使用状况汇总表的查询条件。", 10874, true}) {
    ComboEditSyzkdm = AddCodeEdit("ComboEditSyzkdm", "使用状况：", 60, 'S', 70);
    ComboEditSyzkdm->SetWidth(120);
    LabelSyzkmc = new vcl::TLabel(this);
    LabelSyzkmc->SetName("LabelSyzkmc");
    LabelSyzkmc->SetParent(GroupBox1);
    LabelSyzkmc->SetCaption("");
    LabelSyzkmc->SetBounds(216, 64, 140, 20);
    BindGroupCodeEdit(*ComboEditSyzkdm, *LabelSyzkmc, 'S');
    ComboEditSyzkdm->OnExit = [this](vcl::TObject*) {
        // With the focus on the cancel button the lookup is skipped, so an unknown code does not
        // get in the way of closing.
        if (!BitBtnCancel->Focused()) LookupUsageStateEdit(*ComboEditSyzkdm, *LabelSyzkmc);
    };
}

bool TFormJtgsSyzkHzTjbTj::CheckPeriod() {
    if (!LookupUsageStateEdit(*ComboEditSyzkdm, *LabelSyzkmc)) return false;
    if (!TFormGroupReportTj::CheckPeriod()) return false;
    StateCode = std::string(base::Trim(ComboEditSyzkdm->Text()));
    return true;
}

void TFormJtgsSyzkHzTjbTj::NoDataFocus() {
    // With the whole code selected, the next key typed replaces it.
    ComboEditSyzkdm->SelectAll();
}

std::string TFormJtgsSyzkHzTjbTj::CountSql() const {
    return GroupUsageStateCardsCountSql(Year + Month, StateCode);
}

}  // namespace assetdesk
