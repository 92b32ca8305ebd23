/*
 * Loads the department structure list for a period and an optional department chosen in a modal
 * dialog. The dialog's choices go to ShowChoice, which fills the header, reloads the code lists
 * and loads the rows; a refresh checks the header and loads again. Both paths end in Load, which
 * gathers the session's company, the code lists and the header's choices into one input. A
 * protected constructor lets a derived list reuse all this with its own setup, names and
 * department role.
 */
#include "assetdesk/reports/forms/formgdzcbmgcylb.h"

#include <memory>

#include "assetdesk/cardforms/codenameedits.h"
#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/forms/formgdzcbmgcylbtj.h"
#include "assetdesk/reports/rows/departmentstructure.h"
#include "assetdesk/reports/rows/structurerows.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "common/controls/thstringgrid.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormGdzcBmgcYlb::TFormGdzcBmgcYlb(vcl::TComponent* owner)
    : TFormGdzcBmgcYlb(owner, {"FormGdzcBmgcYlb", "固定资产部门构成一览表", 10833, false, true},
                       "THStringGridGdzcBmzj", "部门名称", false) {}

// The flag is stored for Load, which passes it on with each query. The column names given here are
// also how Load picks the columns to hide, so a rename has to be made in both places.
TFormGdzcBmgcYlb::TFormGdzcBmgcYlb(vcl::TComponent* owner, const TSetup& setup,
                                   const char* gridName, const char* departmentCaption,
                                   bool usingDepartment)
    : TFormReportBase(owner, setup), using_(usingDepartment) {
    StringGrid->SetName(gridName);
    AddColumn("Colbmmc", departmentCaption, 158, false);
    AddColumn("Colzclb", "资产类别", 122, false);
    AddColumn("Colsl", "数量", 50, false, vcl::taCenter);
    AddColumn("Colyz", "期末原值", 90, true);
    AddShareColumn("ColZbmbl", "占部门%", 80);
    AddShareColumn("ColZZcBl", "占总值%", 80);
    AddColumn("colljzj", "期末累计折旧", 90, true);
    AddColumn("coljz", "期末净值", 90, true);
    ComboEditBmmc = AddHeaderCodeEdit("ComboEditBmmc", "部门名称：", 190, 'B');
    CheckBox1 = AddHeaderCheckBox("CheckBox1", "包含下级部门资产", 420);
}

void TFormGdzcBmgcYlb::ShowChoice(const std::string& departmentText, const std::string& year,
                                  const std::string& month) {
    ComboEditBmmc->SetText(departmentText);
    SpinEditYear->SetText(year);
    SpinEditmonth->SetText(month);
    // Both code lists must be filled before Load, which puts them into the query input. They are
    // read here and not in RefreshClick, so a refresh works with the lists from the last time the
    // dialog was confirmed.
    const std::string& company = Session().GszCompanyCode;
    ReloadCodeList(categories_, CategoryListSql(company), NoDatabaseText, true);
    ReloadCodeList(departments_, DepartmentListSql(company), NoDatabaseText, true);
    ArrangePage();
    Load(year, month);
}

void TFormGdzcBmgcYlb::RefreshClick() {
    // The department is checked before the period, and the first failure ends the refresh before
    // Load, so the grid keeps its rows.
    if (!CheckDeptCategoryEdit("BM", *ComboEditBmmc) || !CheckHeaderPeriod()) return;
    Load(HeaderYear(), HeaderMonth());
}

void TFormGdzcBmgcYlb::Load(const std::string& year, const std::string& month) {
    HideInAdministrative({"colljzj", "coljz"});
    // Year and month are joined as text, so "2024" and "03" give "202403". Nothing pads the month
    // here; it has to arrive with its leading zero. The values are matched to the fields by
    // position.
    const TDepartmentStructureInput input{Session().GszCompanyCode,
                                          year + month,
                                          Session().GszDeptCodeRule,
                                          departments_,
                                          categories_,
                                          SplitCodeName(ComboEditBmmc->Text()),
                                          CheckBox1->Checked(),
                                          using_};
    // The procedures object is created inside the function handed over, so an error while
    // connecting or querying arises within LoadGrid.
    LoadGrid([&] {
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        return LoadDepartmentStructureRows(procedures, input);
    });
}

void OpenDepartmentStructureList() {
    if (!ReportOpenChecks("(固资)部门构成一览表_查询",
                          "对不起,您没有查询固定资产部门构成一览表的权限。", true))
        return;
    // The dialog has no owner and is freed when this function ends. It must live that long, since
    // its department and period are read after it has closed.
    std::unique_ptr<TFormGdzcBmgcYlbTj, vcl::FreeDeleter> dialog(new TFormGdzcBmgcYlbTj(nullptr));
    if (dialog->ShowModal() != vcl::mrOk) return;
    auto* form = dynamic_cast<TFormGdzcBmgcYlb*>(FindReportWindow("FormGdzcBmgcYlb"));
    // A window already open is reused and loaded with the new choices; a new one belongs to the
    // main form.
    if (!form) form = new TFormGdzcBmgcYlb(vcl::Application->MainForm());
    BringReport(*form);
    form->ShowChoice(dialog->ComboEditBmdm->Text(), dialog->Year, dialog->Month);
}

}  // namespace assetdesk
