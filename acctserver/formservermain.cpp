/*
 * Builds the server's main window in code and keeps it in step with the connections. One timer
 * takes the queued notices and writes them into the two grids; another lists the locked operators
 * and compares the atomic connection count with the one last shown. Settings are loaded at
 * creation and again after the setup dialog is confirmed, followed by a database check and a
 * comparison of the listen settings. While needsConfiguring_ is set, that check is skipped, and
 * the first showing of the window opens the dialog. Closing goes through a query that asks for
 * consent when clients are connected.
 */
#include "acctserver/formservermain.h"

#include <chrono>

#include "acctserver/diagnostics.h"
#include "acctserver/formsetup.h"
#include "acctserver/loginguard.h"
#include "acctserver/serversettings.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"

namespace acctserver {

namespace {

// Adds the item at the end of the menu, so the order of the calls in the constructor is the order
// the operator sees. The owner deletes the item.
vcl::TMenuItem* MenuItem(vcl::TComponent* owner, vcl::TMenu* menu, const char* name,
                         const char* caption) {
    auto* item = new vcl::TMenuItem(owner);
    item->SetName(name);
    item->SetCaption(caption);
    menu->Items()->Add(item);
    return item;
}

// The default width of 270 fits the two columns of PanelInfo: a label at 16 ends at 286, before
// the second column at 300.
vcl::TLabel* StatusLabel(vcl::TForm* form, vcl::TWinControl* parent, const char* name, int left,
                         int top) {
    auto* label = new vcl::TLabel(form);
    label->SetName(name);
    label->SetParent(parent);
    label->SetBounds(left, top, 270, 18);
    return label;
}

// A column of a notice grid. The name is the key by which cells are read and written later, so it
// must match the strings used in ApplyUserNotice or ApplyOperationNotice; the caption is what the
// operator reads.
struct GridColumn {
    const char* name;
    const char* caption;
    int width;
};

// A heading strip above a grid. The top passed in places it among the other alTop controls, which
// stack by their position: PanelInfo ends at 128, the users' title at 150, their grid at 280 and
// the splitter at 284.
vcl::TPanel* TitlePanel(vcl::TForm* form, vcl::TWinControl* parent, const char* name,
                        const char* caption, int top) {
    auto* panel = new vcl::TPanel(form);
    panel->SetName(name);
    panel->SetParent(parent);
    panel->SetBounds(0, top, 590, 22);
    panel->SetAlign(vcl::alTop);
    panel->SetAlignment(vcl::taLeftJustify);
    panel->SetCaption(std::string(" ") + caption);
    return panel;
}

// A read-only grid of the window: fixed header row, columns that may be sized and moved, and
// one blank data row.
common::TTHStringGrid* NoticeGrid(vcl::TForm* form, vcl::TWinControl* parent, const char* name,
                                  const std::vector<GridColumn>& columns) {
    auto* grid = new common::TTHStringGrid(form);
    grid->SetName(name);
    grid->SetParent(parent);
    grid->SetColCount(static_cast<int>(columns.size()));
    // Row 0 is the header and row 1 the blank data row that NewRow looks for, so data indexes
    // start at 1.
    grid->SetRowCount(2);
    grid->SetFixedCols(0);
    grid->SetFixedRows(1);
    grid->SetHeaderHeight(20);
    grid->SetRowsHeight(18);
    grid->SetReadOnly(true);
    vcl::TGridOptions options = grid->Options();
    options.Include(vcl::goColSizing);
    options.Include(vcl::goColMoving);
    options.Include(vcl::goRowSelect);
    grid->SetOptions(options);
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        common::TGridCol* col = grid->GridCols().Items(i);
        col->SetColName(columns[i].name);
        col->SetCaption(columns[i].caption);
        col->SetAlignment(vcl::taLeftJustify);
        grid->SetColWidths(i, columns[i].width);
    }
    // A double click on the header lets the user lock columns.
    grid->OnHeaderDblClick = [](vcl::TObject*, int, bool& canLock) { canLock = true; };
    return grid;
}

// Clears by column position, not by name, so it serves both grids whatever their columns are.
void ClearRow(common::TTHStringGrid& grid, int row) {
    for (int col = 0; col < grid.ColCount(); ++col) grid.SetCells(col, row, "");
}

// Reads a cell by its column's name, so the result does not depend on where the user has moved the
// column.
std::string Cell(const common::TTHStringGrid& grid, int row, const char* name) {
    std::string text;
    grid.GetCellByName(row, name, text);
    return text;
}

// The row a new entry goes to, current and cleared: the single blank data row, or a new one
// at the end.
int NewRow(common::TTHStringGrid& grid) {
    // The blank row is told from a listed entry by its Time cell alone, so a grid passed here
    // needs a "Time" column, and an entry must have a time to be kept from being overwritten.
    int row = 1;
    if (grid.RowCount() == 2 && Cell(grid, 1, "Time").empty()) {
        grid.SetRow(1);
    } else {
        grid.InsertRow(0);
        // Taken after the insertion, so that the count includes the new row: a grid grown from 3
        // rows to 4 gives row 3.
        row = grid.RowCount() - 1;
    }
    ClearRow(grid, row);
    return row;
}

// The settings the listener was opened with, as one text to compare.
std::string ListenSettings() {
    std::string fixedKey;
    return ConfiguredListenAddress() + ":" + std::to_string(ConfiguredPort()) + "/" +
           std::to_string(ConfiguredLinkSecurity(fixedKey)) + fixedKey;
}

}  // namespace

// Creates the controls first, then connects the handlers, and calls DoCreate last. FormCreate
// already writes to the labels, so a control it uses must exist before that call. The form owns
// the controls and deletes them.
TFormServerMain::TFormServerMain(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormServerMain");
    SetCaption("Tavo财务中间层服务程序(acctserver)");
    SetBounds(0, 0, 720, 480);

    PanelRight = new vcl::TPanel(this);
    PanelRight->SetName("PanelRight");
    PanelRight->SetParent(this);
    // Of the form's width of 720 this leaves 590, the width given to the panels and grids on the
    // left.
    PanelRight->SetWidth(130);
    PanelRight->SetAlign(vcl::alRight);
    PanelRight->SetCaption("");
    ImageLogo = new vcl::TImage(this);
    ImageLogo->SetName("ImageLogo");
    ImageLogo->SetParent(PanelRight);
    ImageLogo->SetBounds(9, 10, 112, 112);
    BitBtnConfig = new vcl::TBitBtn(this);
    BitBtnConfig->SetName("BitBtnConfig");
    BitBtnConfig->SetParent(PanelRight);
    BitBtnConfig->SetBounds(20, 140, 90, 26);
    BitBtnConfig->SetCaption("设置(&S)");
    BitBtnCancel = new vcl::TBitBtn(this);
    BitBtnCancel->SetName("BitBtnCancel");
    BitBtnCancel->SetParent(PanelRight);
    BitBtnCancel->SetBounds(20, 176, 90, 26);
    BitBtnCancel->SetCaption("终止(&C)");

    PanelClient = new vcl::TPanel(this);
    PanelClient->SetName("PanelClient");
    PanelClient->SetParent(this);
    PanelClient->SetAlign(vcl::alClient);
    PanelClient->SetBevelOuter(vcl::bvNone);
    PanelClient->SetCaption("");
    PanelInfo = new vcl::TPanel(this);
    PanelInfo->SetName("PanelInfo");
    PanelInfo->SetParent(PanelClient);
    PanelInfo->SetBounds(0, 0, 590, 128);
    PanelInfo->SetAlign(vcl::alTop);
    PanelInfo->SetCaption("");
    LabelAddress = StatusLabel(this, PanelInfo, "LabelAddress", 16, 10);
    LabelPort = StatusLabel(this, PanelInfo, "LabelPort", 300, 10);
    LabelState = StatusLabel(this, PanelInfo, "LabelState", 16, 36);
    LabelUsers = StatusLabel(this, PanelInfo, "LabelUsers", 300, 36);
    LabelLocks = StatusLabel(this, PanelInfo, "LabelLocks", 16, 62);
    // Widened over both columns, since several locked operators share this one line.
    LabelLocks->SetWidth(560);
    LabelFingerprint = StatusLabel(this, PanelInfo, "LabelFingerprint", 16, 86);
    LabelFingerprint->SetBounds(16, 86, 570, 36);

    PanelUsersTitle = TitlePanel(this, PanelClient, "PanelUsersTitle", "已注册用户", 128);
    THStringGridUsers = NoticeGrid(this, PanelClient, "THStringGridUsers",
                                   {{"Time", "进入时间", 65},
                                    {"station", "工作站", 85},
                                    {"Name", "操作员", 110},
                                    {"sysname", "系统名", 114},
                                    {"ztmc", "账套名", 121}});
    THStringGridUsers->SetBounds(0, 150, 590, 130);
    THStringGridUsers->SetAlign(vcl::alTop);
    SplitterGrids = new vcl::TSplitter(this);
    SplitterGrids->SetName("SplitterGrids");
    SplitterGrids->SetParent(PanelClient);
    SplitterGrids->SetAlign(vcl::alTop);
    SplitterGrids->SetBounds(0, 280, 590, 4);
    PanelCzjlTitle = TitlePanel(this, PanelClient, "PanelCzjlTitle", "用户操作记录", 284);
    THStringGridCZJL = NoticeGrid(this, PanelClient, "THStringGridCZJL",
                                  {{"Time", "时间", 67},
                                   {"station", "工作站", 85},
                                   {"name", "操作员", 110},
                                   {"cznr", "操作内容", 201},
                                   {"Status", "状态", 32}});
    // Item 4 is "Status", the last column of the list above; a column put in before it shifts this
    // index.
    THStringGridCZJL->GridCols().Items(4)->SetAlignment(vcl::taCenter);
    // Takes the height left below the alTop controls, so dragging the splitter trades space
    // between the two grids.
    THStringGridCZJL->SetAlign(vcl::alClient);
    SetListenPlace(ConfiguredListenAddress(), ConfiguredPort());
    SetState("未启动");

    PopupMenuTray = new vcl::TPopupMenu(this);
    PopupMenuTray->SetName("PopupMenuTray");
    MenuItemRestore =
        MenuItem(this, PopupMenuTray, "MenuItemRestore", "Tavo财务中间层服务程序(&R)");
    MenuItemConfig = MenuItem(this, PopupMenuTray, "MenuItemConfig", "设置(&S)");
    // A caption of "-" makes the item a separator line.
    MenuItemLine = MenuItem(this, PopupMenuTray, "MenuItemLine", "-");
    MenuItemClose = MenuItem(this, PopupMenuTray, "MenuItemClose", "关闭(&X)");
    SetPopupMenu(PopupMenuTray);

    TrayIcon = new vcl::TTrayIcon(this);
    TrayIcon->SetName("TrayIcon");
    TrayIcon->SetHint("Tavo财务中间层服务程序");
    TrayIcon->SetPopupMenu(PopupMenuTray);
    TrayIcon->SetVisible(true);

    // The connections' threads just store the count and post notices; they don't touch the window.
    // These timers fetch both on the main thread, the count twice a second and the notices ten
    // times.
    TimerCount = new vcl::TTimer(this);
    TimerCount->SetName("TimerCount");
    TimerCount->SetInterval(500);
    TimerNotices = new vcl::TTimer(this);
    TimerNotices->SetName("TimerNotices");
    TimerNotices->SetInterval(100);

    OnCreate = [this](vcl::TObject* sender) { FormCreate(sender); };
    OnShow = [this](vcl::TObject* sender) { FormShow(sender); };
    OnCloseQuery = [this](vcl::TObject* sender, bool& canClose) {
        FormCloseQuery(sender, canClose);
    };
    TimerCount->OnTimer = [this](vcl::TObject* sender) { TimerCountTimer(sender); };
    TimerNotices->OnTimer = [this](vcl::TObject*) { ApplyNotices(); };
    BitBtnConfig->OnClick = [this](vcl::TObject*) { ShowSettings(); };
    MenuItemConfig->OnClick = [this](vcl::TObject*) { ShowSettings(); };
    // The button and the menu's close item both call Close, so neither ends the server without
    // passing FormCloseQuery.
    BitBtnCancel->OnClick = [this](vcl::TObject*) { Close(); };
    MenuItemClose->OnClick = [this](vcl::TObject*) { Close(); };
    MenuItemRestore->OnClick = [this](vcl::TObject* sender) { MenuItemRestoreClick(sender); };
    TrayIcon->OnDblClick = [this](vcl::TObject* sender) { MenuItemRestoreClick(sender); };
    // Runs FormCreate through OnCreate, which is why the handler has to be assigned by now.
    DoCreate();
}

void TFormServerMain::FormCreate(vcl::TObject*) {
    // The listener is this program: the first run records it to start at logon.
    RunFirstStartStep(vcl::Application->ExeName());
    // Empty settings stand until the load below replaces them.
    SetServerSettings({});
    connectionCount_ = 0;
    // The grids show what happens from now on.
    ServerNotices().TakeAll();
    SetServerSettings(LoadServerSettings());
    needsConfiguring_ = !IsConfigured(ServerSettings());
    // A configured server waits in the tray; without one it stays in sight.
    if (!needsConfiguring_ && vcl::TTrayIcon::Available()) SetWindowState(vcl::wsMinimized);
    if (needsConfiguring_) SetState("未配置：请设置数据库服务器");
    // Fills the labels without waiting for the first tick. shownCount_ starts at -1, so a count of
    // 0 differs from it and is shown, while -1 to 0 does not pass for the end of a last
    // connection.
    TimerCountTimer(this);
}

// Does its work on the first showing alone, since restoring from the tray calls Show again. shown_
// is set before the dialogs open, so a further OnShow during them returns at once.
void TFormServerMain::FormShow(vcl::TObject*) {
    if (shown_) return;
    shown_ = true;
    if (!needsConfiguring_) return;
    vcl::MessageDlg("请首先对中间层服务程序进行配置。", vcl::mtWarning, {vcl::mbOK}, 0);
    ShowSettings();
}

void TFormServerMain::SetListenPlace(const std::string& address, int port) {
    LabelAddress->SetCaption("监听地址：" + address);
    LabelPort->SetCaption("端口：" + std::to_string(port));
}

void TFormServerMain::SetCertificateFingerprint(const std::string& fingerprint) {
    // Sixteen bytes a line, so that the whole of it shows.
    std::string shown = fingerprint;
    // Written as two digits and a separator, 16 bytes take 48 characters, so the break falls after
    // the 16th separator. A fingerprint of 32 bytes has 95 characters and splits into 48 and 47;
    // one of 48 or fewer stays on one line.
    if (shown.size() > 48) shown.insert(48, "\n          ");
    LabelFingerprint->SetCaption(shown.empty() ? std::string() : "证书指纹：" + shown);
}

void TFormServerMain::SetState(const std::string& state) {
    LabelState->SetCaption("状态：" + state);
}

void TFormServerMain::ShowSettings() {
    // Taken before the dialog opens, because confirming it overwrites the stored values this text
    // is made from.
    const std::string listening = ListenSettings();
    TFormSetup setup(this, [this] { return ConnectionCount(); });
    // The dialog stores its values before it returns mrOk, so on any other result there is nothing
    // to load.
    if (setup.ShowModal() != vcl::mrOk) return;
    // What the modules connect with takes effect at once; where the listener waits does not.
    SetServerSettings(LoadServerSettings());
    needsConfiguring_ = !IsConfigured(ServerSettings());
    if (needsConfiguring_) {
        SetState("未配置：请设置数据库服务器");
        return;
    }
    const std::string failure = CheckDatabase();
    if (!failure.empty()) {
        ReportProblem(failure);
        vcl::MessageDlg(failure, vcl::mtError, {vcl::mbOK}, 0);
    }
    // Reached after a failed database check too: the listen settings are stored either way, and
    // the operator still has to learn about the restart.
    if (ListenSettings() != listening)
        vcl::MessageDlg(
            "新的监听地址、端口或数据安全方式要在中间层服务程序重新启动后才生效；"
            "数据库连接的设置已经生效。",
            vcl::mtInformation, {vcl::mbOK}, 0);
}

std::string TFormServerMain::CheckDatabase() {
    // Leaves the state label alone, so that the text asking for configuration stays in view.
    if (needsConfiguring_) return {};
    const TServerSettings settings = UseLoginDefaults();
    const std::string failure = DatabaseConnectionFailure(
        settings.ConfiguredServerName, settings.ConfiguredUserName, settings.ConfiguredPassword);
    SetState(failure.empty() ? "正在等候客户端连接" : "不能连接数据库服务器");
    return failure;
}

// With no connection canClose keeps the value it came with, and the window closes unasked.
// Otherwise any answer but Yes, including dismissing the message, keeps the server running.
void TFormServerMain::FormCloseQuery(vcl::TObject*, bool& canClose) {
    const int count = ConnectionCount();
    if (count < 1) return;
    canClose = vcl::MessageDlg("当前连接到该中间层的有" + std::to_string(count) +
                                   "个用户，\n\n关闭中间层程序，将断开这些连接，并可能使客户端用户"
                                   "正在处理的数据丢失，\n\n确定断开这些连接吗？",
                               vcl::mtWarning, vcl::mbYesNo, 0) == vcl::mrYes;
}

void TFormServerMain::ShowLocks() {
    std::string text;
    for (const TLoginGuard::TLock& lock : OperatorLoginGuard().Locks()) {
        // The guard names an operator by its account set and name, one line each.
        const std::size_t cut = lock.Name.find('\n');
        // Without a line break cut is npos and the whole name counts as the account set. The next
        // line has to test for that, because npos + 1 wraps to 0 and would repeat the whole text
        // as the operator's name.
        const std::string set = lock.Name.substr(0, cut);
        const std::string name = cut == std::string::npos ? "" : lock.Name.substr(cut + 1);
        if (!text.empty()) text += "；";
        // A lock named "001\nop1" with 61 seconds left shows as op1@001 and 2 minutes. Rounding up
        // keeps a lock in its last seconds from showing 0 minutes. An empty peer is shown as this
        // machine.
        text += name + "@" + set + "（" + (lock.Peer.empty() ? "本机" : lock.Peer) + "，剩" +
                std::to_string(std::chrono::ceil<std::chrono::minutes>(lock.Left).count()) +
                "分钟）";
    }
    const std::string caption = "已锁定的操作员：" + (text.empty() ? std::string("无") : text);
    // The timer comes here twice a second; an unchanged text is not set again, which spares the
    // label needless repainting.
    if (LabelLocks->Caption() != caption) LabelLocks->SetCaption(caption);
}

// The locks come before the early return, since their remaining time runs down while the
// connection count stands still.
void TFormServerMain::TimerCountTimer(vcl::TObject*) {
    ShowLocks();
    const int count = ConnectionCount();
    if (count == shownCount_) return;
    // Needs the old shownCount_, so it is worked out before the update: 2 to 0 is the end of the
    // last connection, 0 to 0 never gets here. The update in turn precedes Close, so a tick during
    // Close finds no change.
    const bool lastEnded = shownCount_ > 0 && count == 0;
    shownCount_ = count;
    if (lastEnded && endWithLastConnection_) Close();
    LabelUsers->SetCaption("已注册用户数：" + std::to_string(count));
}

// Serves the tray menu and a double click on the icon. The window state is reset first, because
// FormCreate may have minimized the window.
void TFormServerMain::MenuItemRestoreClick(vcl::TObject*) {
    SetWindowState(vcl::wsNormal);
    Show();
    BringToFront();
}

}  // namespace acctserver

namespace acctserver {


// Kinds '@' and '#' concern the list of users; any other kind goes to the operations grid. Taking
// the whole queue at once and applying it in order lets a later notice about a user act on the row
// an earlier one made.
void TFormServerMain::ApplyNotices() {
    for (const TServerNotice& notice : ServerNotices().TakeAll()) {
        if (notice.Kind == '@' || notice.Kind == '#')
            ApplyUserNotice(notice);
        else
            ApplyOperationNotice(notice);
    }
}

// A user is known by station, operator and system name together. The account set is not part of
// the key, so an '@' for the same three with another set rewrites the existing row instead of
// adding one.
void TFormServerMain::ApplyUserNotice(const TServerNotice& notice) {
    common::TTHStringGrid& grid = *THStringGridUsers;
    int row = -1;
    // Starts below the header and stops at the first match; row stays -1 if there is none.
    for (int r = 1; r < grid.RowCount() && row < 0; ++r)
        if (Cell(grid, r, "station") == notice.Station &&
            Cell(grid, r, "Name") == notice.Operator &&
            Cell(grid, r, "sysname") == notice.SystemName)
            row = r;
    if (notice.Kind == '#' && row >= 0) {
        grid.DeleteRow(row);  // the only data row stays, blank
        return;
    }
    if (row >= 0) {
        grid.SetRow(row);
        ClearRow(grid, row);
    } else {
        row = NewRow(grid);
    }
    grid.SetCellByName(row, "Time", notice.Time);
    grid.SetCellByName(row, "station", notice.Station);
    grid.SetCellByName(row, "Name", notice.Operator);
    grid.SetCellByName(row, "sysname", notice.SystemName);
    grid.SetCellByName(row, "ztmc", notice.AccountSet);
}

void TFormServerMain::ApplyOperationNotice(const TServerNotice& notice) {
    common::TTHStringGrid& grid = *THStringGridCZJL;
    // Makes room before the new row is added. Row 1 is the oldest entry, as new ones go to the
    // end: with 999 data rows it is dropped, leaving 998, and NewRow brings the grid back to 999.
    if (grid.RowCount() - 1 >= MaxOperationRows) grid.DeleteRow(1);
    const int row = NewRow(grid);
    grid.SetCellByName(row, "Time", notice.Time);
    grid.SetCellByName(row, "station", notice.Station);
    grid.SetCellByName(row, "name", notice.Operator);
    grid.SetCellByName(row, "cznr", notice.Operation);
    // '*' marks the start of an operation and any other kind its end. Start and end get a row of
    // their own; the end does not update the row of the start.
    grid.SetCellByName(row, "Status", notice.Kind == '*' ? "开始" : "结束");
}

}  // namespace acctserver
