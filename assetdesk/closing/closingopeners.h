#pragma once

namespace assetdesk {

// The openers of the depreciation run, the month-end close and its undo.
void RegisterClosingOpeners();

}  // namespace assetdesk
