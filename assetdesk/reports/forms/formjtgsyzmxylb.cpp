/*
 * Shows the group's original values by category up to the end of a year, in a grid whose company
 * columns change with the data. The constructor adds only the category column; RefreshClick loads
 * a value table and builds the other columns from it. FormShow refreshes at once, and
 * OpenGroupCategoryValueDetail calls it for a new window and an open one alike.
 */
#include "assetdesk/reports/forms/formjtgsyzmxylb.h"

#include "assetdesk/reports/rows/groupyearly.h"
#include "assetdesk/session/sessioncards.h"
#include "common/controls/thstringgrid.h"
#include "common/print/engine/formprint.h"
#include "platform/base/strutils.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

TFormJTGSYZMXYLB::TFormJTGSYZMXYLB(vcl::TComponent* owner)
    : TFormReportBase(owner, {"FormJTGSYZMXYLB", "[集团公司]类别年度原值明细表", 10933, false,
                              false, true, "查询集团公司原值明细一览表。"}) {
    LabelTitle->SetCaption("[集团公司]固定资产类别原值明细表");
    FormPrint->ReportTitle = "[集团公司]固定资产类别原值明细表";
    StringGrid->SetName("THStringGridJTGSYZMXYLB");
    AddColumn("Colgsmc", "固定资产类别", 114, false);
    FormPrint->OtherItems().Add().SetComponent(AddHeaderLabel("Label1", "截止到", 16, 44));
    SpinEditYear->SetLeft(62);
    SpinEditYear->SetMinValue(1900);
    SpinEditYear->SetMaxValue(2100);
    // The first load takes this year, since FormShow refreshes without asking for one.
    SpinEditYear->SetValue(2000);
    Labelyear->SetLeft(130);
    Labelyear->SetCaption("年末");
    SetWindowState(vcl::wsMaximized);
}

void TFormJTGSYZMXYLB::FormShow() {
    ArrangePage();
    RefreshClick();
}

void TFormJTGSYZMXYLB::RefreshClick() {
    const std::string year(base::Trim(SpinEditYear->Text()));
    // Declared outside the loader, so the strings behind the c_str() pointers below last until
    // LoadGrid has returned.
    TGroupValueTable table;
    LoadGrid([&] {
        TSessionCards cards;
        table = LoadGroupCategoryValueRows(cards.Database(), year);
        // Goes back to the category column alone; otherwise a second refresh would append the
        // company columns again.
        KeepColumns(1);
        // rows.columns starts with the category and captions does not, hence the offset:
        // captions[0] belongs to columns[1], and columns needs one entry more than captions.
        for (std::size_t c = 0; c < table.captions.size(); ++c)
            AddColumn(table.rows.columns[c + 1].c_str(), table.captions[c].c_str(), 100, true);
        return table.rows;
    });
}

void OpenGroupCategoryValueDetail() {
    auto* form = dynamic_cast<TFormJTGSYZMXYLB*>(FindReportWindow("FormJTGSYZMXYLB"));
    if (!form) form = new TFormJTGSYZMXYLB(vcl::Application->MainForm());
    BringReport(*form);
    form->FormShow();
}

}  // namespace assetdesk
