#pragma once

#include <string>

namespace paydesk {

class TMainForm;

// The command groups that follow the kind of account set and the company chosen: group "J"
// (basic data and wage entry) and group "L" (work inside a wage category) show or hide their
// menu commands and desk shortcuts together; the report commands are enabled either for a
// single company or for the group.

// Shows (or hides) the commands and shortcuts of group "J" or "L"; other letters do nothing.
// Showing "J" hides the group-company menu. Either group closes every child window but the
// desk when more than the desk is open ("L" only).
void UpdateMenusForFunctionGroup(TMainForm& main, char group, bool show);
void HideFunctionGroup(TMainForm& main, char group);
// "J" shows group J; "L" shows group L and then, in a group account set, hides group J.
void ShowFunctionGroup(TMainForm& main, char group);
// Enables the single-company reports, or in a group set without a company that has its own
// categories the group reports; the group reports also when a company under the current one
// has a category. Errors of its queries reach the caller.
void UpdateGroupReportMenus(TMainForm& main);

}  // namespace paydesk
