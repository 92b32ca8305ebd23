#pragma once

namespace assetdesk {

class TMainForm;

// The passes over the main window's commands that the session decides. Each sets every item it
// touches, so a re-login gives the same state as a first login to the same set.

// The group pass: with mode 'J', a group account set (singleCompany false) shows the group
// menu and hides the single-company work, and a single-company set the reverse. The original
// data list is always hidden.
void ApplyMenuMode(TMainForm& form, char mode, bool singleCompany);
// The accounting-kind pass: kind "0" (administrative accounting, no depreciation) hides the
// depreciation commands and marks the caption; any other kind shows them by the group pass.
void ApplyAccountingKindMenus(TMainForm& form);

}  // namespace assetdesk
