/*
 * Runs the category structure report, which spreads each category's cards over departments.
 * OpenCategoryStructureList checks, asks for the conditions and passes them to a new or already
 * open window. ShowChoice fills the header and reads the category and department lists into
 * members, and Load combines those lists with the header's category and check box. RefreshClick
 * reads no lists, so it depends on ShowChoice having run before it.
 */
#include "assetdesk/reports/forms/formgdzclbgcylb.h"

#include <memory>

#include "assetdesk/cardforms/codenameedits.h"
#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/monthend/procedurechannel.h"
#include "assetdesk/reports/forms/formgdzclbgcylbtj.h"
#include "assetdesk/reports/forms/periodedits.h"
#include "assetdesk/reports/rows/categorystructure.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "common/controls/thstringgrid.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormGdzcLbgcYlb::TFormGdzcLbgcYlb(vcl::TComponent* owner)
    : TFormReportBase(owner, {"FormGdzcLbgcYlb", "固定资产类别构成一览表", 10837, false, true}) {
    StringGrid->SetName("THStringGridGdzcLbgc");
    AddColumn("ColLbmc", "类别名称", 130, false);
    AddColumn("ColBmmc", "部门名称", 131, false);
    AddColumn("Colsl", "数量", 50, false, vcl::taCenter);
    AddColumn("Colqmyz", "期末原值", 90, true);
    AddShareColumn("ColZlbbl", "占类别%", 80);
    AddShareColumn("ColZzzbl", "占总值%", 80);
    AddColumn("colljzj", "期末累计折旧", 96, true);
    AddColumn("coljz", "期末净值", 90, true);
    ComboEditLbmc = AddHeaderCodeEdit("ComboEditLbmc", "类别名称：", 190, 'G');
    CheckBox1 = AddHeaderCheckBox("CheckBox1", "包含下级类别资产", 420);
    BindYearKeys(*SpinEditYear);
}

void TFormGdzcLbgcYlb::ShowChoice(const std::string& categoryText, const std::string& year,
                                  const std::string& month) {
    ComboEditLbmc->SetText(categoryText);
    SpinEditYear->SetText(year);
    SpinEditmonth->SetText(month);
    const std::string& company = Session().GszCompanyCode;
    // Both lists are read again each time a dialog choice is shown, so a reused window does not go
    // on with the lists of its previous opening. They must be in place before Load copies them
    // into its input.
    ReloadCodeList(categories_, CategoryListSql(company), NoDatabaseText, true);
    ReloadCodeList(departments_, DepartmentListSql(company), NoDatabaseText, true);
    ArrangePage();
    Load(year, month);
}

void TFormGdzcLbgcYlb::RefreshClick() {
    if (!CheckDeptCategoryEdit("LB", *ComboEditLbmc) || !CheckHeaderPeriod()) return;
    Load(HeaderYear(), HeaderMonth());
}

void TFormGdzcLbgcYlb::Load(const std::string& year, const std::string& month) {
    // Only depreciation and net value are named here; the names must stay equal to those in the
    // constructor. Quantity, original value and the two shares are not affected.
    HideInAdministrative({"colljzj", "coljz"});
    // The category goes in whole, code and name together, while the period is the plain joining of
    // year and month, such as "2024" and "03" into "202403". An empty edit stands for all
    // categories.
    const TCategoryStructureInput input{Session().GszCompanyCode,
                                        year + month,
                                        Session().FszCategoryCodeRule,
                                        categories_,
                                        departments_,
                                        SplitCodeName(ComboEditLbmc->Text()),
                                        CheckBox1->Checked()};
    // The provider object is made inside the lambda and so lives for one load only, while input is
    // borrowed from the enclosing call.
    LoadGrid([&] {
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        return LoadCategoryStructureRows(procedures, input);
    });
}

void OpenCategoryStructureList() {
    if (!ReportOpenChecks("(固资)类别构成一览表_查询",
                          "对不起,您没有查询固定资产类别构成一览表的权限。"))
        return;
    // The dialog is freed when this function returns, whether it was cancelled or confirmed; until
    // then its text and period can be passed on by reference.
    std::unique_ptr<TFormGdzcLbgcYlbTj, vcl::FreeDeleter> dialog(new TFormGdzcLbgcYlbTj(nullptr));
    if (dialog->ShowModal() != vcl::mrOk) return;
    auto* form = dynamic_cast<TFormGdzcLbgcYlb*>(FindReportWindow("FormGdzcLbgcYlb"));
    // The new window is owned by the main form, so no pointer to it is kept or deleted here.
    if (!form) form = new TFormGdzcLbgcYlb(vcl::Application->MainForm());
    BringReport(*form);
    form->ShowChoice(dialog->ComboEditLbdm->Text(), dialog->Year, dialog->Month);
}

}  // namespace assetdesk
