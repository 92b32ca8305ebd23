#pragma once

namespace assetdesk {

// 自定义账表: the user-defined reports of the session's company over the report login kept in
// RAved.ini (right 79). The one report entry lives on the main window.
void OpenUserReports();

}  // namespace assetdesk
