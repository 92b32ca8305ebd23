/*
 * Shows the remarks of one voucher line in a small dialog and writes them back to the editor's
 * line grid. The constructor reads the line's summary and account, asks the server for the remark
 * items' names and fills one panel for each item found. The grid is changed in OkClick alone, so
 * cancelling leaves the line as it was.
 */
#include "common/vouchers/formfzsm.h"

#include "common/session/datamodulepubvexo.h"
#include "common/session/glparams.h"
#include "common/vouchers/formpz.h"
#include "common/vouchers/vouchertext.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/place.h"

namespace common {

TFormFZSM::TFormFZSM(vcl::TComponent* owner, TFormPZ& editor, int row, const std::string& items)
    : vcl::TForm(owner), editor_(editor), row_(row) {
    SetName("FormFZSM");
    SetCaption("辅助说明");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(320);
    TTHStringGrid& g = *editor_.THStringGridPz;
    std::string summary, account;
    g.GetCellByName(row_, "Zy", summary);
    g.GetCellByName(row_, "Km", account);
    vcl::PlaceLabel(this, this, 8, 8, "摘要：");
    LabelZY = vcl::PlaceFixedLabel(this, this, "LabelZY", 50, 8, 260, 18, summary);
    vcl::PlaceLabel(this, this, 8, 30, "科目：");
    // The account cell reads code[name] and only the part before the bracket is shown. Without a
    // bracket find gives npos and the whole text stays.
    LabelKM = vcl::PlaceFixedLabel(this, this, "LabelKM", 50, 30, 260, 18,
                                   Trimmed(account.substr(0, account.find('['))));
    for (int i = 0; i < 9; ++i) {
        const std::string n = std::to_string(i + 1);
        Panels[i] = vcl::Place<vcl::TPanel>(this, this, ("PanelFZSM" + n).c_str(), 8,
                                            54 + 30 * i, 304, 28);
        Panels[i]->SetBevelOuter(vcl::bvNone);
        Captions[i] = vcl::PlaceFixedLabel(this, Panels[i], ("LabelFZSM" + n).c_str(), 0, 6, 90,
                                           18, "");
        EditFZSM[i] = vcl::Place<vcl::TEdit>(this, Panels[i], ("EditFZSM" + n).c_str(), 96, 2,
                                             200, 22);
        // The first panel stays visible even when no item is found.
        Panels[i]->SetVisible(i == 0);
    }
    // The items' names, in the order the server gives them; codes go in quoted.
    std::string list;
    // Codes stand two bytes apiece without a separator: "0102" gives '01','02'. Blank pairs are
    // skipped, and an empty list sends no query.
    for (std::size_t i = 0; i + 1 < items.size() + 1 && i < items.size(); i += 2) {
        const std::string code = Trimmed(items.substr(i, 2));
        if (!code.empty()) list += (list.empty() ? "" : ",") + base::QuotedStr(code);
    }
    int shown = 0;
    if (!list.empty()) {
        try {
            data::TClientDataSet& rows = TDataModuleDataPubVexo::Instance().Query(
                "select fzxdm, fzxmc from GL_Fzsmx where gsdm=" +
                base::QuotedStr(GLParams().CompanyCode) + " and fzxdm in (" + list + ")");
            // The hint carries the item's code; OkClick takes a non-empty hint as the sign that
            // the slot belongs to an item.
            for (rows.First(); !rows.Eof() && shown < 9; rows.Next(), ++shown) {
                Captions[shown]->SetCaption(FieldText(rows, "fzxmc"));
                Captions[shown]->SetHint(FieldText(rows, "fzxdm"));
                Panels[shown]->SetVisible(true);
            }
            rows.Close();
        } catch (const base::Exception&) {
            TDataModuleDataPubVexo::Instance().ClientDataSetPub.Close();
        }
    }
    for (int i = 0; i < 9; ++i) {
        std::string text;
        g.GetCellByName(row_, ("FZSM" + std::to_string(i + 1)).c_str(), text);
        EditFZSM[i]->SetText(text);
        EditFZSM[i]->SetReadOnly(!editor_.Editable());
    }
    // One slot is counted even without items. Three items put the buttons at 54 + 90 + 6 = 150 and
    // make the client height 186.
    const int slots = std::max(shown, 1);
    const int buttons = 54 + 30 * slots + 6;
    BitBtnOk = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnOk", 136, buttons, 84, 28, "确定(&O)");
    BitBtnOk->OnClick = [this](vcl::TObject*) { OkClick(); };
    BitBtnCancel =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCancel", 228, buttons, 84, 28, "取消(&C)");
    BitBtnCancel->SetCancel(true);
    BitBtnCancel->SetModalResult(vcl::mrCancel);
    SetClientHeight(buttons + 36);
}

// Writes all nine cells: a slot without an item goes back blank, which clears any text its cell
// held.
void TFormFZSM::OkClick() {
    for (int i = 0; i < 9; ++i)
        editor_.THStringGridPz->SetCellByName(
            row_, ("FZSM" + std::to_string(i + 1)).c_str(),
            Panels[i]->Visible() && !Captions[i]->Hint().empty() ? EditFZSM[i]->Text() : "");
    SetModalResult(vcl::mrOk);
}

}  // namespace common
