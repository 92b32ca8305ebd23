/*
 * Shows the month's cards with their values and depreciation, loading them by two routes.
 * ShowChoices and RefreshClick set the category and department codes and call
 * LoadAssetDepreciationList; the pop-up menu calls ReloadAssetDepreciationList, which uses the
 * codes already kept. These codes are held apart from the header edits because an edit may show a
 * name without its code. The switch for undepreciated assets is shared by both routes and goes
 * into each query.
 */
#include "assetdesk/reports/forms/formgdzcjzjylb.h"

#include "assetdesk/cardforms/codenameedits.h"
#include "assetdesk/cards/periodchecks.h"
#include "assetdesk/codes/assetpickers.h"
#include "common/controls/menuitems.h"
#include "assetdesk/session/sessioncards.h"
#include "assetdesk/reports/forms/formfindgdzczjjtmxb.h"
#include "assetdesk/reports/forms/formzjjtmxbtj.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "common/controls/thstringgrid.h"
#include "common/print/engine/formprint.h"
#include "common/waitbox.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"

namespace assetdesk {

TFormGdzcJZjYlb::TFormGdzcJZjYlb(vcl::TComponent* owner)
    : TFormReportBase(owner, {"FormGdzcJZjYlb", "固定资产及折旧一览表", 10840, false, true}) {
    StringGrid->SetName("THStringGridZCjZjYlb");
    AddColumn("colzcmc", "资产名称", 96, false);
    AddColumn("colgddm", "资产代码", 89, false);
    AddColumn("colyznc", "原值.年初", 90, true);
    AddColumn("colyzqm", "原值.期末", 90, true);
    AddColumn("colLjzjnc", "累计折旧.年初", 90, true);
    AddColumn("colLjzjqm", "累计折旧.期末", 90, true);
    AddColumn("colbyzj", "本月折旧", 90, true);
    AddColumn("colymjz", "月末净值", 90, true);
    // The fixed first column keeps the asset name in view while the value columns scroll sideways.
    StringGrid->SetFixedCols(1);
    SpeedItemKP = AddCommand("SpeedItemKP", "卡片显示", [this] { CardClick(); });
    StringGrid->OnDblClick = [this](vcl::TObject*) { CardClick(); };
    common::AddMenuItem(this, NExec, "N4", "-", "", nullptr);
    // The item starts unchecked, in step with withUndepreciated_. A click turns the flag and then
    // copies it to the check mark; it loads nothing, so the rows change only with the next
    // refresh.
    N_BHWTZJ = common::AddMenuItem(this, NExec, "N_BHWTZJ", " 包括未提折旧资产", "", nullptr);
    N_BHWTZJ->OnClick = [this](vcl::TObject*) {
        withUndepreciated_ = !withUndepreciated_;
        N_BHWTZJ->SetChecked(withUndepreciated_);
    };
    ComboEditLbmc = AddHeaderCodeEdit("ComboEditLbmc", "类别名称：", 190, 'G');
    ComboEditBmmc = AddHeaderCodeEdit("ComboEditBmmc", "部门名称：", 420, 'B');
    // A picked code is the window's own at once; the edit shows the name alone.
    auto pick = [](vcl::TComboEdit* edit, char kind, std::string& code) {
        // The handler keeps a reference to the form's CategoryCode or DepartmentCode and writes to
        // it directly, so it must not outlive the form. Picking "02 房屋" stores "02" in the member
        // and leaves "房屋" in the edit.
        edit->OnButtonClick = [edit, kind, &code](vcl::TObject*) {
            const std::string picked = SelectAssetCode(kind, edit->Text(), false);
            // An empty result means nothing was picked; the kept code and the edit's text both
            // stay as they were.
            if (picked.empty()) return;
            const TCodeName split = SplitCodeName(picked);
            code = split.code;
            edit->SetText(split.name);
        };
    };
    pick(ComboEditLbmc, 'G', CategoryCode);
    pick(ComboEditBmmc, 'B', DepartmentCode);
    // This bypasses RefreshClick on purpose of the kept codes: after a pick the edit may hold only
    // a name, from which the code could not be split again.
    NPop_Refresh->OnClick = [this](vcl::TObject*) { ReloadAssetDepreciationList(); };
}

// The codes come from the dialog's own fields, not from splitting its texts. They must be stored
// here as well as sent in the query, since a later pop-up refresh reads them from the members.
void TFormGdzcJZjYlb::ShowChoices(const TFormZjjtMxbTj& dialog) {
    ComboEditBmmc->SetText(dialog.ComboEditBmdm->Text());
    ComboEditLbmc->SetText(dialog.ComboEditLbdm->Text());
    SpinEditYear->SetText(dialog.Year);
    SpinEditmonth->SetText(dialog.Month);
    CategoryCode = dialog.CategoryCode;
    DepartmentCode = dialog.DepartmentCode;
    LoadAssetDepreciationList({Session().GszCompanyCode, dialog.Year, dialog.Month,
                               dialog.CategoryCode, dialog.DepartmentCode, withUndepreciated_});
    ArrangePage();
}

void TFormGdzcJZjYlb::RefreshClick() {
    if (!CheckDeptCategoryEdit("BM", *ComboEditBmmc) || !CheckDeptCategoryEdit("LB", *ComboEditLbmc) ||
        !CheckHeaderPeriod())
        return;
    // The codes are replaced only after all three checks have passed, so a rejected header leaves
    // the previous codes for the pop-up refresh.
    CategoryCode = SplitCodeName(ComboEditLbmc->Text()).code;
    DepartmentCode = SplitCodeName(ComboEditBmmc->Text()).code;
    LoadAssetDepreciationList({Session().GszCompanyCode, HeaderYear(), HeaderMonth(), CategoryCode,
                               DepartmentCode, withUndepreciated_});
}

// The query is built before LoadGrid starts, from the kept codes and the header's current period.
// The caller gets LoadGrid's own result.
bool TFormGdzcJZjYlb::ReloadAssetDepreciationList() {
    const TAssetDepreciationQuery query{Session().GszCompanyCode, HeaderYear(), HeaderMonth(),
                                        CategoryCode, DepartmentCode, withUndepreciated_};
    return LoadGrid([&] {
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        return ReloadAssetDepreciationListRows(procedures, query);
    });
}

// The query is captured by reference, so the caller's object, often a temporary, has to last until
// this call returns. It does so for a temporary written in the argument list.
bool TFormGdzcJZjYlb::LoadAssetDepreciationList(const TAssetDepreciationQuery& query) {
    return LoadGrid([&] {
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        return LoadAssetDepreciationListRows(procedures, query);
    });
}

void TFormGdzcJZjYlb::FindClick() {
    FindAssetByName();
}

// No opening check is made and no dialog is shown here; the caller passes a dialog whose choices
// are already made, and it must stay alive during the call.
void ShowAssetDepreciationList(const TFormZjjtMxbTj& dialog) {
    // A window that is found again keeps its setting for undepreciated assets, because ShowChoices
    // replaces the codes and period but not that flag.
    auto* form = dynamic_cast<TFormGdzcJZjYlb*>(FindReportWindow("FormGdzcJZjYlb"));
    if (!form) form = new TFormGdzcJZjYlb(vcl::Application->MainForm());
    BringReport(*form);
    form->ShowChoices(dialog);
}

}  // namespace assetdesk
