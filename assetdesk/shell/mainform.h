#pragma once

#include <string>

#include "platform/vcl/comctrls.h"
#include "platform/vcl/curredit.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/placement.h"
#include "platform/vcl/speedbar.h"

namespace assetdesk {

inline constexpr const char* MainCaption = "VuzaRodi固定资产管理系统";

// The frame of the fixed-asset client: the command menu, the tool bar, the status bar with
// the account set, business date, period, operator and company, and the function windows as
// its children. It is shown after the first login; closing it ends the session.
class TFormDesk;

class TMainForm : public vcl::TForm {
public:
    explicit TMainForm(vcl::TComponent* owner);

    vcl::TMainMenu* MainMenu1;
    vcl::TMenuItem* Window1;
    vcl::TSpeedBar* Speedbar;
    vcl::TStatusBar* StatusMain;
    vcl::TRxCalculator* Calculator;
    // Keeps the window's state, position and active control in the user's registry store.
    vcl::TFormStorage* FormStorage1;
    const vcl::TBitmap& Logo() const { return logo_; }

    // The menu item of that design name; raises for a name the menu lacks.
    vcl::TMenuItem& MenuItem(const std::string& name) const;
    vcl::TSpeedItem& SpeedItem(const std::string& name) const;

    // Panels 1 to 3 from the session: business date, period, operator.
    void ShowSessionPanels();
    void SetCompanyPanel(const std::string& companyName);
    // The desk among the child windows, or nullptr.
    TFormDesk* Desk() const;

    // Shows or hides the commands the SQL Server stand-in offers, the mail among them.
    void ApplyDatabaseKindMenus();
    // Tiles the picture file of the options behind the child windows; with no name, or a
    // file that holds no picture, the main window's own tile.
    void PaintClientBackground();
    void TerminateApplication();

    // The closing steps; false, with nothing changed, when the user does not confirm.
    void FormCloseQuery(vcl::TObject* sender, bool& canClose);
    void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);

private:
    void BuildMenu();
    void BuildSpeedbar();
    void BuildStatusBar();
    void ShowCalculator();
    void FormShow(vcl::TObject* sender);
    void HandleException(vcl::TObject* sender, const base::Exception& e);

    bool shown_ = false;
    vcl::TBitmap logo_;
};

}  // namespace assetdesk
