/*
 * Switches menu commands and desk shortcuts to match the account set, company and wage category in
 * use. Tables of names tie each group letter to its menu items and desk panels, and two small
 * helpers walk them, so one call changes menu and desk together. The group functions change
 * visibility, while the report function changes only enabling, from the session and up to two
 * queries. Some names stand in both the J and the L tables, so the last call made decides their
 * state.
 */
#include "paydesk/shell/menugroups.h"

#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/paysession.h"
#include "paydesk/shell/formdesk.h"
#include "paydesk/shell/mainform.h"
#include "platform/base/strutils.h"

namespace paydesk {

namespace {

constexpr const char* GroupJItems[] = {"NRYLBSZ", "NYHXX",   "NGZXMDY", "NGSDY", "NJLBM", "NGRTJS",
                                       "N10",     "NGZSJBJ", "NYHDF",   "NFTLX", "NFYFT"};
constexpr const char* GroupJPanels[] = {"GradPan5",  "GradPan6",  "GradPan9",
                                        "GradPan14", "GradPan15", "GradPan16",
                                        "GradPan17", "GradPan18", "GradPan19"};
constexpr const char* GroupLItems[] = {"NGZXMDY", "NGSDY",  "NGZJS",       "NFTLX",    "NFYFT",
                                       "NPZX",    "NGZFFB", "NGZT",        "NZGGZMEB", "NZYGZTZ",
                                       "N60",     "NJZ",    "NCustomTable"};
constexpr const char* GroupLPanels[] = {"GradPan16", "GradPan17", "GradPan9", "GradPan10",
                                        "GradPan11", "GradPan5",  "GradPan6", "GradPan7",
                                        "GradPan8",  "GradPan1",  "GradPan2", "GradPan3"};
constexpr const char* SingleCompanyReports[] = {
    "NGZFFB",  "NGZT",    "NZGGZMEB", "NZYGZTZ",   "NGZTJB", "NBMLBGZGC", "NXMBMGZDB", "NXMFX",
    "NXMBMFX", "NXMLBFX", "NBMGZZZ",  "NHZLBGZTJ", "NHZTJ",  "NBmGzHzb",  "NZyLxGzHzb"};
constexpr const char* GroupReports[] = {"NJTGZXMHZ", "NJTGZFFHZ"};

template <std::size_t N>
void SetItems(TMainForm& main, const char* const (&names)[N], bool show) {
    for (const char* name : names) main.MenuItem(name).SetVisible(show);
}

template <std::size_t N>
void SetPanels(TMainForm& main, const char* const (&names)[N], bool show) {
    // Without a desk only the shortcuts are skipped; the menu commands are switched by a separate
    // call.
    if (TFormDesk* desk = main.Desk())
        for (const char* name : names) desk->Panel(name).SetVisible(show);
}

bool HasRows(const std::string& sql) {
    data::TClientDataSet& rows =
        TDataModuleClient::Select(TDataModuleClient::Instance().ClientDataSetStaticPub, sql);
    // The answer is taken before Close, and the data set is a shared one, so it is closed again
    // before the next query uses it.
    const bool any = !rows.IsEmpty();
    rows.Close();
    return any;
}

}  // namespace

void UpdateMenusForFunctionGroup(TMainForm& main, char group, bool show) {
    if (group == 'J') {
        SetItems(main, GroupJItems, show);
        // This goes one way: hiding J later does not bring NJTGS back.
        if (show) main.MenuItem("NJTGS").SetVisible(false);
        SetPanels(main, GroupJPanels, show);
    } else if (group == 'L') {
        SetItems(main, GroupLItems, show);
        SetPanels(main, GroupLPanels, show);
        main.CloseChildrenButDesk();
    }
}

void HideFunctionGroup(TMainForm& main, char group) {
    if (group == 'J' || group == 'L') UpdateMenusForFunctionGroup(main, group, false);
}

void ShowFunctionGroup(TMainForm& main, char group) {
    if (group == 'J') UpdateMenusForFunctionGroup(main, 'J', true);
    if (group != 'L') return;
    UpdateMenusForFunctionGroup(main, 'L', true);
    // J must be hidden last. Names that both groups list, such as NGSDY and GradPan16, were just
    // shown with L and end up hidden here.
    if (Session().gvJTZT) HideFunctionGroup(main, 'J');
}

void UpdateGroupReportMenus(TMainForm& main) {
    const TPaySession& s = Session();
    const std::string company(base::Trim(s.gvGSDM));
    // A company code of "_" counts as no company, just like a blank one.
    const bool chosen = !company.empty() && company != "_";
    bool sub = false;
    bool own = false;
    if (s.gvJTZT && chosen) {
        // A company under the current one: its code begins with the current code.
        sub = HasRows("select * from GZ_GZLB where GSDM like " + base::QuotedStr(company + "%") +
                      " and GSDM <> " + base::QuotedStr(company));
        own = HasRows("select * from GZ_GZLB where GSDM =" + base::QuotedStr(company));
    }
    // In a group set, company "01" with its own category gives group = false, so the
    // single-company reports are enabled; if "0101" has a category too, sub also enables the group
    // reports. Outside a group set both queries are skipped and only the single-company reports
    // are enabled.
    const bool group = s.gvJTZT && (!chosen || !own);
    for (const char* name : SingleCompanyReports) main.MenuItem(name).SetEnabled(!group);
    for (const char* name : GroupReports) main.MenuItem(name).SetEnabled(group || sub);
    if (TFormDesk* desk = main.Desk()) desk->Panel("PanelZB").SetEnabled(!group);
}

}  // namespace paydesk
