/*
 * Lists value and depreciation sums by company and usage state for one month. The base class
 * collects the conditions, gives BeforeShow its turn when the dialog's choices arrive, and then
 * calls Load, which fetches the rows inside LoadGrid.
 */
#include "assetdesk/reports/forms/formgshzgdzcsyzkylb.h"

#include "assetdesk/reports/rows/groupsummary.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/sessioncards.h"
#include "common/controls/thstringgrid.h"

namespace assetdesk {

TFormGshzGdzcSyzkYlb::TFormGshzGdzcSyzkYlb(vcl::TComponent* owner)
    : TFormGroupCompanyReport(owner,
                              {"FormGshzGdzcSyzkYlb", "[集团公司]使用状况汇总一览表", 10867, false,
                               true, true, "查询公司汇总固定资产使用状况一览表。"}) {
    StringGrid->SetName("THStringGridGsHz");
    AddColumn("Colgsmc", "公司名称", 125, false);
    AddColumn("ColSyzk", "使用状况", 88, false);
    AddColumn("ColTzjyz", "原值", 102, true);
    AddColumn("ColBqzj", "本期折旧", 123, true);
    AddColumn("ColLjzj", "累计折旧", 108, true);
    AddColumn("Coljz", "净值", 114, true);
}

void TFormGshzGdzcSyzkYlb::BeforeShow() {
    // This runs for the dialog's choices, ahead of their load; a plain refresh does not repeat it.
    HideInAdministrative({"ColBqzj", "ColLjzj", "Coljz"});
}

void TFormGshzGdzcSyzkYlb::Load(const std::string& company, const std::string& year,
                                const std::string& month, bool typed) {
    LoadGrid([&] {
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        TSessionCards cards;
        // typed has to reach the loader, since it separates the list of one company alone from the
        // list with those under it.
        return LoadGroupUsageStateListRows(procedures, cards.Database(), company, year + month,
                                           typed);
    });
}

}  // namespace assetdesk
