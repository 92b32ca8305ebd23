#pragma once

#include <string>
#include <vector>

#include "assetdesk/cards/cardsave.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/controls.h"

namespace common {
class TTHDBGrid;
class TWPrinter;
}  // namespace common

// What the card windows' commands share.
namespace assetdesk {

// Shows the main window's child of that name in front; false when there is none.
bool BringOpenWindowToFront(const std::string& name);
// The picture of the card in the box: the file of its first panel "资产图片", or a message
// when that panel is empty; a card without the item shows nothing.
void ShowCardPicture(const vcl::TWinControl& box);
// The picture file chosen for the item "资产图片"; empty when cancelled.
std::string ChoosePictureFile(vcl::TComponent* owner);
// A code picked (kind, start code, leaves only) split into its code and its name; false when
// nothing was picked.
bool PickCodeAndName(char kind, const std::string& initial, bool leafOnly, std::string& code,
                     std::string& name);
// The rows of an attached-equipment grid, the row being edited posted first.
std::vector<TEquipmentRow> EquipmentRowsOf(data::TClientDataSet& set);
// A row the grid or 增加附属设备 appends takes the next number after `lastNumber` (counted
// on) and the keys of the company and of the card in the box.
void NumberEquipmentRow(data::TDataSet& rows, int& lastNumber, const vcl::TWinControl& box);
// 增加附属设备: a row appended to the grid opened for typing, once the card has its asset
// code; otherwise the user is told to enter it first.
void AppendEquipmentRow(common::TTHDBGrid& grid, data::TDataSet& rows, const vcl::TWinControl& box);
// Whether the user typed any of the key items of a new card (code, name, workload, value,
// department, state, use).
bool NewCardTyped(const vcl::TWinControl& box);
// The card numbered `kpbh` printed or previewed with its changes, after the printer setup
// when asked from the menu; without a card on screen (0) the user is told so.
void PrintCardOnScreen(common::TWPrinter& printer, int kpbh, bool withDevices, bool preview,
                       bool withSetup);

// Which step buttons stay enabled after a move through a card list: the first and previous
// ones (`First`), the next and last ones (`Last`).
struct TStepEnds {
    bool First = true;
    bool Last = true;
};
// Moves the list to its first (0), previous (1), next (2) or last (3) card; the side the move
// reached the end of comes back disabled.
TStepEnds StepThroughCards(data::TClientDataSet& cards, int step);

}  // namespace assetdesk
