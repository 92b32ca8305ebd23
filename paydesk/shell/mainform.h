#pragma once

#include <string>

#include "platform/base/exceptions.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/curredit.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"

namespace paydesk {

inline constexpr const char* MainCaption = "VuzaRodi工资管理系统";

class TFormDesk;

// The frame of the payroll client: the command menu of every payroll function, the speed
// bar, the status bar with the account set, business date, period, operator, company and
// the pay run and category, and the function windows as its children. Closing it asks
// first, then signs off, removes the stopped employees' rows of the open run and writes the
// options back.
class TMainForm : public vcl::TForm {
public:
    explicit TMainForm(vcl::TComponent* owner);

    vcl::TMainMenu* MainMenu1;
    vcl::TMenuItem* Window1;
    vcl::TSpeedBar* Speedbar;
    vcl::TStatusBar* StatusMain;
    vcl::TRxCalculator* Calculator;
    const vcl::TBitmap& Logo() const { return logo_; }

    // The menu item of that design name; raises for a name the menu lacks.
    vcl::TMenuItem& MenuItem(const std::string& name) const;
    vcl::TSpeedItem& SpeedItem(const std::string& name) const;
    // The desk among the child windows, or nullptr.
    TFormDesk* Desk() const;

    // Panels 1 to 3 (business date, period, operator), 4 (company) and 5 (run and category)
    // from the session.
    void ShowSessionPanels();
    // Closes every child window but the desk.
    void CloseChildrenButDesk();
    // Tiles the picture file of the options behind the child windows; with no name, or a
    // file that holds no picture, the main window's own tile.
    void PaintClientBackground();
    // The about box's switch: shows or hides 反结账(&U).
    void ToggleUndoClose();

    void FormCloseQuery(vcl::TObject* sender, bool& canClose);
    void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);
    // The first login was given up: the program ends with no question and no sign-off.
    void TerminateApplication();

private:
    void FormCreate();
    void BuildMenu();
    void BuildSpeedbar();
    void BuildStatusBar();
    void ShowCalculator();
    void ShowPivotAnalysis();
    void HandleException(vcl::TObject* sender, const base::Exception& e);
    void RemoveStoppedPayRows();

    bool terminating_ = false;
    vcl::TBitmap logo_;
};

}  // namespace paydesk
