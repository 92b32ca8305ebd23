#pragma once

#include <atomic>
#include <string>

#include "acctserver/servernotices.h"
#include "common/controls/thstringgrid.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/trayicon.h"

namespace acctserver {

// The server's main window: where it listens, its state, the number of connected clients and
// the operator names locked for a station after repeated failures,
// the users who announced themselves and their operations, the commands to configure and to
// end the server, and its icon in the desktop's tray. Creating it runs the first-run step and
// reads the settings every module connects with.
//
// The grids show the notices of ServerNotices(), which the connections' threads post; only
// the main thread takes them from there (on a timer, or through ApplyNotices) and touches the
// grids. Each grid keeps at least one data row, blank while nothing is listed; the operations
// grid keeps the latest 999.
class TFormServerMain : public vcl::TForm {
public:
    explicit TFormServerMain(vcl::TComponent* owner);

    vcl::TPanel* PanelRight;
    vcl::TImage* ImageLogo;
    vcl::TBitBtn* BitBtnConfig;
    vcl::TBitBtn* BitBtnCancel;
    vcl::TLabel* LabelAddress;
    vcl::TLabel* LabelPort;
    vcl::TLabel* LabelState;
    vcl::TLabel* LabelUsers;
    vcl::TLabel* LabelLocks;  // the operator names locked after repeated failures
    vcl::TLabel* LabelFingerprint;
    vcl::TPanel* PanelClient;
    vcl::TPanel* PanelInfo;
    vcl::TPanel* PanelUsersTitle;
    common::TTHStringGrid* THStringGridUsers;
    vcl::TSplitter* SplitterGrids;
    vcl::TPanel* PanelCzjlTitle;
    common::TTHStringGrid* THStringGridCZJL;
    vcl::TTrayIcon* TrayIcon;
    vcl::TPopupMenu* PopupMenuTray;
    vcl::TMenuItem* MenuItemRestore;
    vcl::TMenuItem* MenuItemConfig;
    vcl::TMenuItem* MenuItemLine;
    vcl::TMenuItem* MenuItemClose;
    vcl::TTimer* TimerCount;
    vcl::TTimer* TimerNotices;

    static constexpr int MaxOperationRows = 999;

    // The count of open client connections; changed from the connections' threads.
    int ConnectionCount() const { return connectionCount_.load(); }
    void SetConnectionCount(int count) { connectionCount_.store(count); }
    // Whether the server still has to be configured (no database server or no login named).
    bool NeedsConfiguring() const { return needsConfiguring_; }
    // Started for a client: the window closes once the last connection has ended.
    void SetEndWithLastConnection(bool on) { endWithLastConnection_ = on; }

    // Where the listener waits for clients, and what the server is doing, as the window shows
    // them.
    void SetListenPlace(const std::string& address, int port);
    void SetState(const std::string& state);
    // The fingerprint of the link's certificate, for the operator to compare with what a
    // client shows on its first connection; "" for a link without one.
    void SetCertificateFingerprint(const std::string& fingerprint);

    // Opens the settings dialog. Settings confirmed there are used at once by the modules
    // (the database is checked and the state shown); a changed listen place or data security
    // is said to need a restart.
    void ShowSettings();
    // Checks the configured connection to the database server and shows the state; the
    // operator's message when it fails, "" when it opens or the server is
    // not configured yet.
    std::string CheckDatabase();

    // Shows the notices that arrived since the last call, in their order. Main thread only.
    void ApplyNotices();

private:
    void FormCreate(vcl::TObject* sender);
    void FormShow(vcl::TObject* sender);
    void FormCloseQuery(vcl::TObject* sender, bool& canClose);
    void TimerCountTimer(vcl::TObject* sender);
    void MenuItemRestoreClick(vcl::TObject* sender);
    void ShowLocks();
    void ApplyUserNotice(const TServerNotice& notice);
    void ApplyOperationNotice(const TServerNotice& notice);

    std::atomic<int> connectionCount_ = 0;
    int shownCount_ = -1;
    bool needsConfiguring_ = false;
    bool shown_ = false;
    bool endWithLastConnection_ = false;
};

}  // namespace acctserver
