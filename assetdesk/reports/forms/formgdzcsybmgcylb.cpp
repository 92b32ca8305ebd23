/*
 * Provides the using-department variant of the department structure list, which differs from its
 * base in the constructor's values. The command runs the checks and then the condition dialog; a
 * refusal or a cancel ends it before a window is looked for or made.
 */
#include "assetdesk/reports/forms/formgdzcsybmgcylb.h"

#include <memory>

#include "assetdesk/reports/forms/formgdzcsybmgcylbtj.h"

namespace assetdesk {

TFormGdzcSYBmgcYlb::TFormGdzcSYBmgcYlb(vcl::TComponent* owner)
    : TFormGdzcBmgcYlb(owner,
                       {"FormGdzcSYBmgcYlb", "固定资产使用部门构成一览表", 10842, false, true},
                       "THStringGridGdzcsyBmgc", "使用部门名称", true) {}

void OpenUsingDepartmentStructureList() {
    if (!ReportOpenChecks("(固资)固定资产使用部门构成一览表",
                          "对不起,您没有查询固定资产使用部门构成一览表的权限。", true))
        return;
    // The dialog has no owner, so the unique_ptr frees it, and it must live until its fields are
    // read for ShowChoice.
    std::unique_ptr<TFormGdzcSYBmgcYlbTj, vcl::FreeDeleter> dialog(
        new TFormGdzcSYBmgcYlbTj(nullptr));
    if (dialog->ShowModal() != vcl::mrOk) return;
    auto* form = dynamic_cast<TFormGdzcSYBmgcYlb*>(FindReportWindow("FormGdzcSYBmgcYlb"));
    if (!form) form = new TFormGdzcSYBmgcYlb(vcl::Application->MainForm());
    BringReport(*form);
    form->ShowChoice(dialog->ComboEditBmdm->Text(), dialog->Year, dialog->Month);
}

}  // namespace assetdesk
