#pragma once

#include <string>

#include "platform/vcl/controls.h"

// What the card windows' commands share.
namespace assetdesk {

// Shows the main window's child of that name in front; false when there is none.
bool BringOpenWindowToFront(const std::string& name);
// The picture of the card in the box: the file of its first panel "资产图片", or a message
// when that panel is empty; a card without the item shows nothing.
void ShowCardPicture(const vcl::TWinControl& box);

}  // namespace assetdesk
