/*
 * Fills the card detail list's window with the original data of the cards instead. The inherited
 * form supplies the header and calls the LoadList override, which reads the rows and builds one
 * text column per item.
 */
#include "assetdesk/reports/forms/formgdzcysdata.h"

#include "assetdesk/reports/rows/carddetaillist.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sessioncards.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/dialogs.h"

namespace assetdesk {

TFormGDZCYSData::TFormGDZCYSData(vcl::TComponent* owner)
    : TFormGDZCMXYLB(owner, {"FormGdzcYSData", "固定资产原始资料一览表", 10051, true}, false) {}

void TFormGDZCYSData::LoadList(const std::string& ym, const std::string& category,
                               const std::string& department, bool lower) {
    TQueryRows rows;
    bool entered = false;
    try {
        TSessionCards cards;
        rows = LoadOriginalDataRows(cards.Database(), Session().GszCompanyCode, ym, category,
                                    department, lower, &entered);
    } catch (const base::EDatabaseError&) {
        vcl::MessageDlg("打开数据库失败！", vcl::mtError, {vcl::mbOK});
        return;
    }
    // The loader's entered flag decides whether the grid is replaced, while the message depends on
    // the rows alone. An empty result can therefore both replace the grid and be announced.
    if (entered) SetGridRows(QueryRowsPacket(rows, TextColumns(ItemColumns(), rows)));
    if (rows.Empty()) vcl::MessageDlg("选择期间内没有数据。", vcl::mtInformation, {vcl::mbOK});
}

void OpenOriginalDataList() {
    auto* form = dynamic_cast<TFormGDZCYSData*>(FindReportWindow("FormGdzcYSData"));
    if (!form) form = new TFormGDZCYSData(vcl::Application->MainForm());
    BringReport(*form);
    form->FormShow();
}

}  // namespace assetdesk
