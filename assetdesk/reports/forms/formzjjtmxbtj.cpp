/*
 * Asks for a month, a category and a department, then opens one of two depreciation reports chosen
 * by a key. The opener checks the right first, shows the dialog modally and, on OK, hands the
 * dialog itself to the report. The period check leaves the bare codes in the dialog's public
 * fields before that.
 */
#include "assetdesk/reports/forms/formzjjtmxbtj.h"

#include <memory>

#include "assetdesk/cardforms/codenameedits.h"
#include "assetdesk/reports/forms/formgdzcjzjylb.h"
#include "assetdesk/reports/forms/formgdzczjjtmxz.h"
#include "assetdesk/reports/forms/formreportbase.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/reports/rows/usagestatistics.h"
#include "assetdesk/session/session.h"

namespace assetdesk {

namespace {

bool IsList(const std::string& key) {
    return key == "GDJZJ";
}

}  // namespace

TFormZjjtMxbTj::TFormZjjtMxbTj(vcl::TComponent* owner, const std::string& key)
    : TFormReportTj(owner,
                    {"FormZjjtMxbTj",
                     IsList(key) ? "条件--[固定资产及折旧一览表]" : "条件--[固定资产折旧计提明细表]",
                     IsList(key) ? "选择固定资产及折旧一览表的查询条件。"
                                 : "选择固定资产折旧计提明细表的查询条件。",
                     10851, true}),
      Key(key) {
    SetBounds(0, 0, 380, 240);
    GroupBox1->SetBounds(12, 8, 348, 140);
    SpinEditmonth->SetName("SpinEditMonth");
    ComboEditLbdm = AddCodeEdit("ComboEditLbdm", "类别：", 72, 'G');
    ComboEditBmdm = AddCodeEdit("ComboEditBmdm", "部门：", 102, 'B');
    // The group box ends at 8 + 140 = 148, so the buttons move down to 164 to clear it.
    for (vcl::TBitBtn* b : {BitBtnOk, BitBtnCancel, BitBtnhelp}) b->SetTop(164);
}

bool TFormZjjtMxbTj::CheckPeriod() {
    // The first failing check stops the rest, so both code fields are rewritten only when
    // category, department and period have all passed.
    if (!CheckDeptCategoryEdit("LB", *ComboEditLbdm) || !CheckDeptCategoryEdit("BM", *ComboEditBmdm) ||
        !TFormReportTj::CheckPeriod())
        return false;
    CategoryCode = SplitCodeName(ComboEditLbdm->Text()).code;
    DepartmentCode = SplitCodeName(ComboEditBmdm->Text()).code;
    return true;
}

std::string TFormZjjtMxbTj::CountSql() const {
    // Only company and period go into the count; the chosen category and department do not narrow
    // it.
    return UsageStatisticsCountSql(Session().GszCompanyCode, Year + Month, Session().Oracle());
}

void OpenDepreciationReportConditions(const std::string& key) {
    if (!ReportOpenChecks(IsList(key) ? "(固资)折旧一览表_查询" : "(固资)折旧计提明细表_查询",
                          IsList(key) ? "对不起,您没有查询固定资产及折旧一览表的权限。"
                                      : "对不起,您没有查询固定资产折旧计提明细表的权限。",
                          true))
        return;
    // IsList takes every key but "GDJZJ" for the accrual detail, so without this line an unknown
    // key would open that report.
    if (key != "GDJZJ" && key != "GDZJJT") return;
    std::unique_ptr<TFormZjjtMxbTj, vcl::FreeDeleter> dialog(new TFormZjjtMxbTj(nullptr, key));
    if (dialog->ShowModal() != vcl::mrOk) return;
    if (IsList(key))
        ShowAssetDepreciationList(*dialog);
    else
        OpenAccrualDetail(*dialog);
}

}  // namespace assetdesk
