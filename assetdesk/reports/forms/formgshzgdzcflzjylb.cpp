/*
 * Lists depreciation sums by company and asset category for one month. The base class owns the
 * company and period edits and calls Load with their values; Load joins year and month into one
 * key and has the row loader build the rows inside LoadGrid.
 */
#include "assetdesk/reports/forms/formgshzgdzcflzjylb.h"

#include "assetdesk/reports/rows/groupsummary.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sessioncards.h"
#include "common/controls/thstringgrid.h"

namespace assetdesk {

TFormGshzGdzcFlzjYlb::TFormGshzGdzcFlzjYlb(vcl::TComponent* owner)
    : TFormGroupCompanyReport(owner,
                              {"FormGshzGdzcFlzjYlb", "[集团公司]分类折旧汇总一览表", 10865, false,
                               true, true, "查询公司汇总固定资产分类折旧一览表。"}) {
    StringGrid->SetName("THStringGridGsHz");
    AddColumn("Colgsmc", "公司名称", 93, false);
    AddColumn("ColZclb", "资产类别", 100, false);
    AddColumn("ColDw", "单位", 58, false, vcl::taCenter);
    AddColumn("ColSl", "数量", 98, false, vcl::taCenter);
    AddColumn("ColTzjyz", "原值", 95, true);
    AddColumn("ColBqzj", "本期折旧", 112, true);
    AddColumn("ColLjzj", "累计折旧", 113, true);
    // Wide enough for its amounts, as its neighbours.
    AddColumn("Coljz", "净值", 95, true);
    // Columns are hidden by name, so both must have been added before this.
    StringGrid->HideColumn("ColDw");
    StringGrid->HideColumn("ColSl");
}

// The unnamed flag is ignored: a refresh and Enter ask for the same rows when company and month
// are the same.
void TFormGshzGdzcFlzjYlb::Load(const std::string& company, const std::string& year,
                                const std::string& month, bool) {
    LoadGrid([&] {
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        TSessionCards cards;
        // Year 2024 and month 05 go on as 202405; no zero is added here, so the month is passed as
        // it arrives.
        return LoadGroupCategoryDepreciationRows(procedures, cards.Database(), company,
                                                 year + month, Session().FszCategoryCodeRule);
    });
}

}  // namespace assetdesk
