#include "assetdesk/reports/forms/formjtgssyzkhztjbtj.h"

#include "assetdesk/reports/forms/groupcodeedits.h"
#include "assetdesk/reports/forms/periodedits.h"
#include "assetdesk/reports/rows/groupstatistics.h"
#include "assetdesk/session/session.h"
#include "platform/base/strutils.h"

namespace assetdesk {

TFormJtgsSyzkHzTjbTj::TFormJtgsSyzkHzTjbTj(vcl::TComponent* owner)
    : TFormReportTj(owner, {"FormJtgsSyzkHzTjbTj", "条件--[集团公司使用状况汇总统计表]",
                            "选择集团公司使用状况汇总表的查询条件。", 10874, true}) {
    SetBounds(0, 0, 400, 202);
    GroupBox1->SetBounds(12, 8, 368, 102);
    ComboEditSyzkdm = AddCodeEdit("ComboEditSyzkdm", "使用状况：", 60, 'S', 70);
    ComboEditSyzkdm->SetWidth(120);
    LabelSyzkmc = new vcl::TLabel(this);
    LabelSyzkmc->SetName("LabelSyzkmc");
    LabelSyzkmc->SetParent(GroupBox1);
    LabelSyzkmc->SetCaption("");
    LabelSyzkmc->SetBounds(216, 64, 140, 20);
    BindGroupCodeEdit(*ComboEditSyzkdm, *LabelSyzkmc, 'S');
    ComboEditSyzkdm->OnExit = [this](vcl::TObject*) {
        if (!BitBtnCancel->Focused()) LookupUsageStateEdit(*ComboEditSyzkdm, *LabelSyzkmc);
    };
    for (vcl::TBitBtn* b : {BitBtnOk, BitBtnCancel, BitBtnhelp}) b->SetTop(128);
    BindYearKeys(*SpinEditYear);
    BindMonthKeys(*SpinEditmonth);
    for (vcl::TSpinEdit* edit : {SpinEditYear, SpinEditmonth})
        edit->OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
            if (key == vcl::VK_RETURN) BitBtnOkClick();
        };
}

void TFormJtgsSyzkHzTjbTj::FormShow() {
    TFormReportTj::FormShow();
    const TAssetSession& s = Session();
    CheckYearSpinEdit(s.GszBusinessDate, s.FszStartDate, *SpinEditYear);
    CheckMonthSpinEdit(s.GszBusinessDate, s.FszStartDate, *SpinEditYear, *SpinEditmonth);
}

bool TFormJtgsSyzkHzTjbTj::CheckPeriod() {
    if (!LookupUsageStateEdit(*ComboEditSyzkdm, *LabelSyzkmc)) return false;
    const TAssetSession& s = Session();
    if (!CheckYearSpinEdit(s.GszBusinessDate, s.FszStartDate, *SpinEditYear) ||
        !CheckMonthSpinEdit(s.GszBusinessDate, s.FszStartDate, *SpinEditYear, *SpinEditmonth))
        return false;
    StateCode = std::string(base::Trim(ComboEditSyzkdm->Text()));
    return true;
}

std::string TFormJtgsSyzkHzTjbTj::CountSql() const {
    return GroupUsageStateCardsCountSql(Year + Month, StateCode);
}

}  // namespace assetdesk
