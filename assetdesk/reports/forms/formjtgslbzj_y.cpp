/*
 * Shows the yearly category totals of one company or of all in a grid that stays empty until a
 * refresh. The constructor lays out the columns and the company field; RefreshClick checks that
 * field, splits the code from its text and loads the rows through the provider procedures and the
 * session's database. OpenGroupCategoryYearSummary creates a window only if none is open.
 */
#include "assetdesk/reports/forms/formjtgslbzj_y.h"

#include "assetdesk/cardforms/codenameedits.h"
#include "assetdesk/codes/assetpickers.h"
#include "assetdesk/reports/rows/groupyearly.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sessioncards.h"
#include "common/controls/thstringgrid.h"
#include "platform/base/strutils.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/spin.h"

namespace assetdesk {

TFormJTGSLBZJ_Y::TFormJTGSLBZJ_Y(vcl::TComponent* owner)
    : TFormReportBase(owner, {"FormJTGSLBZJ_Y", "[集团公司]类别年度汇总表", 10946, false, false,
                              true, "查询公司汇总固定资产分类折旧一览表。"}) {
    StringGrid->SetName("THStringGrid_lbzj_y");
    AddColumn("lbmc", "类别名称", 64, false);
    AddColumn("lbdm", "类别代码", 64, false);
    // Only the first entry spells out its pair type and the other braces take it from there, so
    // whichever entry comes first must keep it.
    for (const auto& [name, caption] : {std::pair{"ncyz", "原值.年初值"}, {"nmyz", "原值.年末值"},
                                        {"ncljzj", "累计折旧.年初值"}, {"nmljzj", "累计折旧.年末值"},
                                        {"nmjz", "年末净值"}})
        AddColumn(name, caption, 90, false, vcl::taRightJustify);
    ComboEditGsdm = AddHeaderCodeEdit("ComboEditGsdm", "公司：", 120, 'G');
    // The choice is written into the field as "code name". RefreshClick reads the code from that
    // text and not from code_, so a typed entry counts as well.
    ComboEditGsdm->OnButtonClick = [this](vcl::TObject*) {
        PickCompany(code_, name_);
        ComboEditGsdm->SetText(std::string(base::Trim(code_)) + " " +
                               std::string(base::Trim(name_)));
    };
    SpinEditYear->SetText(Session().GszBusinessDate.substr(0, 4));
}

void TFormJTGSLBZJ_Y::RefreshClick() {
    const std::string year(base::Trim(SpinEditYear->Text()));
    // A rejected company ends the refresh before LoadGrid, so the rows already shown stay.
    if (!CheckCompanyEdit(*ComboEditGsdm)) return;
    const std::string company = SplitCodeName(ComboEditGsdm->Text()).code;
    LoadGrid([&] {
        TProviderProcedures procedures(TDataModuleConnect::Instance().Connection());
        TSessionCards cards;
        return LoadGroupCategoryYearRows(procedures, cards.Database(), company, year);
    });
}

void OpenGroupCategoryYearSummary() {
    auto* form = FindReportWindow("FormJTGSLBZJ_Y");
    if (!form) form = new TFormJTGSLBZJ_Y(vcl::Application->MainForm());
    BringReport(*form);
}

}  // namespace assetdesk
