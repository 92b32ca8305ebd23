/*
 * Lists one row of sums per company for a month, with the group's total. The base class gathers
 * company and period and calls Load, which asks the summary loader for the rows inside LoadGrid.
 */
#include "assetdesk/reports/forms/formjtgshzylb.h"

#include "assetdesk/reports/rows/groupsummary.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/sessioncards.h"
#include "common/controls/thstringgrid.h"

namespace assetdesk {

TFormJTGSHZYLB::TFormJTGSHZYLB(vcl::TComponent* owner)
    : TFormGroupCompanyReport(owner, {"FormJTGSHZYLB", "[集团公司]汇总统计表", 10870, false, true,
                                      true, "查询公司汇总固定资产统计表。"}) {
    StringGrid->SetName("THHZGrid");
    AddColumn("Colgsmc", "公司名称", 93, false);
    AddColumn("ColTzjyz", "原值", 100, true);
    AddColumn("ColBqzj", "本期折旧", 58, true);
    AddColumn("ColLjzj", "累计折旧", 98, true);
    AddColumn("Coljz", "净值", 95, true);
}

void TFormJTGSHZYLB::BeforeShow() {
    // The three columns are named as the constructor added them; a renamed column must be changed
    // in both places.
    HideInAdministrative({"ColBqzj", "ColLjzj", "Coljz"});
}

void TFormJTGSHZYLB::Load(const std::string& company, const std::string& year,
                          const std::string& month, bool) {
    // The procedures and the session cards are created inside the callback and released when it
    // returns, after the rows are built.
    LoadGrid([&] {
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        TSessionCards cards;
        return LoadGroupSummaryRows(procedures, cards.Database(), company, year + month);
    });
}

}  // namespace assetdesk
