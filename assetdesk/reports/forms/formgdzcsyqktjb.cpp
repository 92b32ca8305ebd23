/*
 * Shows the cards in use for one month in a string grid and opens that report from the menu. The
 * dialog's period goes into the header boxes and straight into a load; a later refresh checks the
 * header and loads the period that stands there. Both ways meet in LoadUsageStatistics, which
 * reads through the shared connection.
 */
#include "assetdesk/reports/forms/formgdzcsyqktjb.h"

#include <memory>

#include "assetdesk/reports/forms/formgdzcsyqktjbtj.h"
#include "assetdesk/reports/rows/usagestatistics.h"
#include "assetdesk/session/session.h"
#include "common/controls/thstringgrid.h"
#include "common/waitbox.h"
#include "assetdesk/monthend/procedurechannel.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/spin.h"
#include "assetdesk/session/datamoduleconnect.h"

namespace assetdesk {

TFormGdzcSyqkTjb::TFormGdzcSyqkTjb(vcl::TComponent* owner)
    : TFormReportBase(owner, {"FormGdzcSyqkTjb", "固定资产使用情况统计表", 10861, false, true}) {
    StringGrid->SetName("THStringGridSyqmTjb");
    AddColumn("Colsyqk", "使用部门", 75, false);
    AddColumn("Colgddm", "固定资产代码", 70, false);
    AddColumn("ColKpbh", "卡片编号", 45, false, vcl::taCenter);
    AddColumn("Colzcmc", "资产名称", 75, false);
    AddColumn("ColZclb", "资产类别", 65, false);
    AddColumn("ColSSbm", "所属部门", 65, false);
    AddColumn("ColQmyz", "期末原值", 75, true);
    AddColumn("ColLjzj", "累计折旧", 75, true);
    AddColumn("ColQmjz", "期末净值", 75, true);
    findMode_ = "SYQK";
}

// The header boxes are filled as well as the load's arguments, so that a refresh without any
// change asks for the same period again.
void TFormGdzcSyqkTjb::ShowPeriod(const std::string& year, const std::string& month) {
    SpinEditYear->SetText(year);
    SpinEditmonth->SetText(month);
    HideInAdministrative({"colljzj", "colqmjz"});
    LoadUsageStatistics(year, month);
    ArrangePage();
}

void TFormGdzcSyqkTjb::RefreshClick() {
    if (!CheckHeaderPeriod()) return;
    LoadUsageStatistics(HeaderYear(), HeaderMonth());
}

void TFormGdzcSyqkTjb::LoadUsageStatistics(const std::string& year, const std::string& month) {
    // The lambda holds year and month by reference, so LoadGrid has to run it before this method
    // returns and must not keep it for later.
    LoadGrid([&] {
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        return LoadUsageStatisticsRows(procedures, Session().GszCompanyCode, year, month);
    });
}

void OpenUsageStatistics() {
    if (!ReportOpenChecks("(固资)使用情况统计表_查询",
                          "对不起,您没有查询固定资产使用情况统计表的权限。"))
        return;
    std::unique_ptr<TFormGdzcSyqkTjbTj, vcl::FreeDeleter> dialog(new TFormGdzcSyqkTjbTj(nullptr));
    // The window is looked for only after mrOk, so cancelling leaves a report that is already open
    // as it was.
    if (dialog->ShowModal() != vcl::mrOk) return;
    auto* form = dynamic_cast<TFormGdzcSyqkTjb*>(FindReportWindow("FormGdzcSyqkTjb"));
    if (!form) form = new TFormGdzcSyqkTjb(vcl::Application->MainForm());
    BringReport(*form);
    form->ShowPeriod(dialog->Year, dialog->Month);
}

}  // namespace assetdesk
