/*
 * Spreads each wage item's total over a set of departments. ShowStep sets the run range, items,
 * departments and orientation, then refreshes; the button and menu handlers each change one of
 * these and refresh again. BuildReport turns that state into one analysis call and a grid whose
 * columns grow with the department list, so a handler has to update the fields before it calls
 * RefreshReport.
 */
#include "paydesk/reportforms/formxmbmgzdbfxb.h"

#include <memory>

#include "paydesk/reportforms/formffndcstj.h"
#include "paydesk/reportforms/formselectbm.h"
#include "paydesk/reports/reportsession.h"
#include "platform/vcl/place.h"
#include "paydesk/session/payroutines.h"

namespace paydesk {

namespace {

constexpr const char* WindowCaption = "项目部门工资构成分析表";

}  // namespace

TFormXmBmgzdbfxb::TFormXmBmgzdbfxb(vcl::TComponent* owner)
    : TFormStatisticsFrame(owner, "FormXmBmgzdbfxb", WindowCaption, 10260) {
    AddSpeedItem("SpeedItemLB", "项目", [this] { SpeedItemLBClick(); });
    vcl::TMenuItem* scope = vcl::NewMenuItem(this, &MenuItem("MExec"), "MExec_scope", " 范围选择");
    vcl::NewMenuItem(this, scope, "MExec_scope_Gzx", " 工资项", [this] { Selectscope_XMClick(); });
    vcl::NewMenuItem(this, scope, "MExec_scope_dept", " 部门", [this] { Selectscope_bmClick(); });
    DoCreate();
}

void TFormXmBmgzdbfxb::ShowStep(const TFormFfndCSTj& conditions) {
    TakeRange(*conditions.SpinEdityear, *conditions.SpinEditStartCs, *conditions.SpinEditEndCs);
    Items = DefaultStatisticsItems();
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    // A failed lookup is reported and leaves no departments, not those of an earlier opening; the
    // refresh below still runs, with just the item and total columns to lay out.
    try {
        Departments = reports::LeafCodes(db, StatisticsScope(), "BM");
    } catch (const base::Exception&) {
        ShowMessageBox(reports::DatabaseTrouble, pmInformation);
        Departments.clear();
    }
    Orientation = "BM";
    RefreshReport();
}

void TFormXmBmgzdbfxb::SpeedItemLBClick() {
    const bool toDepartments = SpeedItem("SpeedItemLB").Caption() == "项目";
    SpeedItem("SpeedItemLB").SetCaption(toDepartments ? "部门" : "项目");
    Orientation = toDepartments ? "BM" : "XM";
    RefreshReport();
}

void TFormXmBmgzdbfxb::Selectscope_XMClick() {
    if (ChooseStatisticsItems(Items)) RefreshReport();
}

void TFormXmBmgzdbfxb::Selectscope_bmClick() {
    std::unique_ptr<TFormSelect_BM, vcl::FreeDeleter> chooser(OpenCodeTreeChooser("BM"));
    // No chooser, or one closed without OK, returns before Departments is cleared, so the earlier
    // choice stays.
    if (!chooser || chooser->ModalResult() != vcl::mrOk) return;
    Departments.clear();
    // Column keys are made from the code: an empty one would give "hje" again, the key of the
    // total column, so it is dropped.
    for (const reports::TCodeName& code : chooser->ChosenCodes)
        if (!code.Code.empty()) Departments.push_back(code);
    RefreshReport();
}

void TFormXmBmgzdbfxb::BuildReport() {
    if (Orientation != "BM") return;
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    const auto rows = reports::CompositionAnalysis(db, StatisticsScope(), Items, Departments, Range());
    std::vector<TStatColumn> columns{{"xmmc", "项目名称", false, 0, 120}, {"hje", "合计额", true, 2, 100}};
    // Departments 01 and 02 give the keys xmmc, hje, hje01, bfb01, hje02, bfb02: two fixed columns
    // and two per department.
    for (const reports::TCodeName& d : Departments) {
        columns.push_back({"hje" + d.Code, d.Name + ".合计额", true, 2, 80});
        columns.push_back({"bfb" + d.Code, d.Name + ".百分比", true, 2, 80});
    }
    std::vector<std::vector<std::string>> cells;
    for (const reports::TCompositionRow& row : rows) {
        std::vector<std::string> line{row.Item, AmountText(row.Total)};
        // Cells match columns by position, so amount and share are pushed in the order used above,
        // and row.Amounts has to follow the order of Departments.
        for (std::size_t i = 0; i < row.Amounts.size(); ++i) {
            line.push_back(AmountText(row.Amounts[i]));
            line.push_back(AmountText(row.Shares[i]));
        }
        cells.push_back(std::move(line));
    }
    ShowRows(columns, cells);
}

void OpenItemDeptCompositionAnalysis(const TFormFfndCSTj& conditions) {
    StatisticsWindow<TFormXmBmgzdbfxb>(WindowCaption).ShowStep(conditions);
}

}  // namespace paydesk
