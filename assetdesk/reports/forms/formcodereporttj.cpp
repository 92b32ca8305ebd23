/*
 * Extends the period dialog with the code edits its TCodes ask for. An edit that was not asked for
 * stays a null pointer, and focus, checks and count test for that. CheckPeriod stores the codes
 * that CountSql later puts into its conditions.
 */
#include "assetdesk/reports/forms/formcodereporttj.h"

#include "assetdesk/cardforms/codenameedits.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/reports/rows/structurerows.h"
#include "assetdesk/session/session.h"

namespace assetdesk {

TFormCodeReportTj::TFormCodeReportTj(vcl::TComponent* owner, const TSetup& setup,
                                     const TCodes& codes)
    : TFormReportTj(owner, setup), codes_(codes) {
    // With both edits the dialog is 170 + 64 = 234 high and the buttons stand at 160; with one
    // edit these are 202 and 128.
    const int edits = (codes.category ? 1 : 0) + (codes.department ? 1 : 0);
    if (edits == 0) return;
    SetBounds(0, 0, 400, 170 + 32 * edits);
    GroupBox1->SetBounds(12, 8, 368, 70 + 32 * edits);
    int top = 60;
    if (codes.category) {
        ComboEditLbdm = AddCodeEdit("ComboEditLbdm", "类别：", top, 'G');
        top += 32;
    }
    // The department edit stands at 92 below a category edit, or at 60 when it is alone.
    if (codes.department) ComboEditBmdm = AddCodeEdit("ComboEditBmdm", "部门：", top, 'B');
    for (vcl::TBitBtn* b : {BitBtnOk, BitBtnCancel, BitBtnhelp}) b->SetTop(96 + 32 * edits);
}

std::string TFormCodeReportTj::TextOf(const vcl::TComboEdit* edit) {
    return edit ? std::string(edit->Text()) : std::string();
}

void TFormCodeReportTj::FormShow() {
    TFormReportTj::FormShow();
    if (ComboEditLbdm)
        ComboEditLbdm->SetFocus();
    else if (ComboEditBmdm)
        ComboEditBmdm->SetFocus();
}

// The codes are stored after all checks have passed, so a rejected OK leaves the earlier codes in
// place.
bool TFormCodeReportTj::CheckPeriod() {
    if (ComboEditBmdm && !CheckDeptCategoryEdit("BM", *ComboEditBmdm)) return false;
    if (ComboEditLbdm && !CheckDeptCategoryEdit("LB", *ComboEditLbdm)) return false;
    if (!TFormReportTj::CheckPeriod()) return false;
    CategoryCode = SplitCodeName(TextOf(ComboEditLbdm)).code;
    DepartmentCode = SplitCodeName(TextOf(ComboEditBmdm)).code;
    return true;
}

std::string TFormCodeReportTj::CountSql() const {
    std::string sql = StartedCardsCountSql(Session().GszCompanyCode, Year + Month);
    if (ComboEditLbdm) sql += CodePrefixCondition("lbdm", CategoryCode);
    if (ComboEditBmdm) sql += CodePrefixCondition(codes_.departmentColumn, DepartmentCode);
    return sql;
}

}  // namespace assetdesk
