/*
 * Holds the commands that the asset card windows share: finding an open window, showing and
 * choosing pictures, picking codes, handling equipment rows, printing and stepping through cards.
 * The functions keep no state of their own; they read the card from the panels in the box they are
 * given and work on the caller's data sets. Panels are found by their Chinese captions, so a
 * renamed caption must be changed here as well.
 */
#include "assetdesk/cardforms/cardformcommands.h"

#include "assetdesk/cardforms/formdisppic.h"
#include "assetdesk/cardpanels/cardpanels.h"
#include "assetdesk/cardstyles/cardprint.h"
#include "assetdesk/codes/assetpickers.h"
#include "assetdesk/register/cardview.h"
#include "assetdesk/session/session.h"
#include "common/controls/thdbgrid.h"
#include "common/print/preview/formpageset.h"
#include "common/print/preview/wprinter.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"

namespace assetdesk {

// Windows are matched by component name, not by title. False means that there is no main form or
// no child of that name.
bool BringOpenWindowToFront(const std::string& name) {
    vcl::TCustomForm* main = vcl::Application->MainForm();
    if (!main) return false;
    for (int i = 0; i < main->MDIChildCount(); ++i) {
        vcl::TCustomForm* open = main->MDIChildren(i);
        if (open->Name() == name) {
            open->Show();
            open->BringToFront();
            return true;
        }
    }
    return false;
}

void ShowCardPicture(const vcl::TWinControl& box) {
    // A card style without the picture panel is passed over silently; a panel without a file gets
    // a message.
    if (!CardPanelExists("资产图片", box)) return;
    const std::string file = CardPictureFile(box);
    if (file.empty()) {
        vcl::MessageDlg("资产图片为空，不能显示固定资产图片。", vcl::mtError, {vcl::mbOK});
        return;
    }
    ShowAssetPicture(file);
}

std::string ChoosePictureFile(vcl::TComponent* owner) {
    vcl::TOpenDialog dialog(owner);
    dialog.SetFilter("Picture File(*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif|All File(*.*)|*.*");
    // A cancelled dialog gives an empty text.
    return dialog.Execute() ? dialog.FileName() : std::string();
}

bool PickCodeAndName(char kind, const std::string& initial, bool leafOnly, std::string& code,
                     std::string& name) {
    const std::string picked = SelectAssetCode(kind, initial, leafOnly);
    // Splits at the first blank only, so "0101 Desk large" gives the code "0101" and the name
    // "Desk large". Without a blank the result is false and both outputs keep their values.
    const std::size_t blank = picked.find(' ');
    if (blank == std::string::npos) return false;
    code = picked.substr(0, blank);
    name = picked.substr(blank + 1);
    return true;
}

std::vector<TEquipmentRow> EquipmentRowsOf(data::TClientDataSet& set) {
    std::vector<TEquipmentRow> rows;
    if (!set.Active()) return rows;
    // Posts the row still being typed, so that the walk below reads it with the others.
    if (set.State() == data::dsInsert || set.State() == data::dsEdit) set.Post();
    auto text = [&set](const char* field) {
        // A missing field reads like a null one, as an empty text or, in the next helper, as 0.
        data::TField* f = set.FindField(field);
        return f && !f->IsNull() ? std::string(base::Trim(f->AsString())) : std::string();
    };
    auto number = [&set](const char* field) {
        data::TField* f = set.FindField(field);
        return f && !f->IsNull() ? f->AsFloat() : 0.0;
    };
    // The values must stand in the member order of TEquipmentRow. The walk leaves the set at its
    // end, not on the row where it was.
    for (set.First(); !set.Eof(); set.Next())
        rows.push_back({static_cast<int>(number("sbbh")), text("sbh"), text("sbmc"), text("ggxh"),
                        text("dw"), static_cast<int>(number("sl")), number("zz"), text("syrq"),
                        text("cfbm"), text("fzr"), text("bz")});
    return rows;
}

void NumberEquipmentRow(data::TDataSet& rows, int& lastNumber, const vcl::TWinControl& box) {
    // The counter belongs to the caller and only rises, so consecutive calls give different
    // numbers. The row must already be in insert or edit state, and posting it is left to the
    // caller.
    ++lastNumber;
    rows.FieldByName("sbbh").SetAsInteger(lastNumber);
    rows.FieldByName("gsdm").SetAsString(Session().GszCompanyCode);
    rows.FieldByName("gddm").SetAsString(
        std::string(base::Trim(GetCardPanelContent("固定资产代码", box))));
}

void AppendEquipmentRow(common::TTHDBGrid& grid, data::TDataSet& rows,
                        const vcl::TWinControl& box) {
    // NumberEquipmentRow copies this same panel into gddm, so without a code a row would belong to
    // no asset.
    if (base::Trim(GetCardPanelContent("固定资产代码", box)).empty()) {
        vcl::MessageDlg("请先输入固定资产编码。", vcl::mtWarning, {vcl::mbYes});
        return;
    }
    grid.SetReadOnly(false);
    rows.Append();
}

bool NewCardTyped(const vcl::TWinControl& box) {
    // One filled panel is enough; blanks alone do not count.
    for (const char* caption :
         {"固定资产代码", "固定资产名称", "工作总量", "原值", "部门名称", "使用状况", "使用部门"})
        if (!base::Trim(GetCardPanelContent(caption, box)).empty()) return true;
    return false;
}

void PrintCardOnScreen(common::TWPrinter& printer, int kpbh, bool withDevices, bool preview,
                       bool withSetup) {
    // Number 0 stands for no card, and the check comes before the setup dialog so that nobody
    // fills it in for nothing.
    if (kpbh == 0) {
        vcl::MessageDlg("没有卡片数据，不能打印和预览", vcl::mtWarning, {vcl::mbYes});
        return;
    }
    if (withSetup && !common::ShowWPrinterSetup(printer)) return;
    TCardPrintRange range;
    // Equal ends limit the range to this one card.
    range.FirstCard = kpbh;
    range.LastCard = kpbh;
    range.WithChanges = true;
    range.WithDevices = withDevices;
    PrintAssetCards(printer, range, preview);
}

TStepEnds StepThroughCards(data::TClientDataSet& cards, int step) {
    // Only the flag of the side moved towards is set: stepping back past the first card clears
    // First, while Last keeps its initial value. Steps other than 0, 1 and 2 go to the last card.
    TStepEnds ends;
    switch (step) {
        case 0:
            cards.First();
            ends.First = false;
            break;
        case 1:
            cards.Prior();
            ends.First = !cards.Bof();
            break;
        case 2:
            cards.Next();
            ends.Last = !cards.Eof();
            break;
        default:
            cards.Last();
            ends.Last = false;
            break;
    }
    return ends;
}

}  // namespace assetdesk
