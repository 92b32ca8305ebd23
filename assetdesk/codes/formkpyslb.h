#pragma once

#include <string>
#include <vector>

#include "common/controls/fxpanel.h"
#include "common/print/preview/wprinter.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

// The company's card styles (FA_YSLB): the list of names, the selected style laid out read-only
// beside it, a specimen printed blank, and the designer opened to add or change one. A style
// whose categories carry cards is not deleted; a deleted style takes its layout rows with it.
class TFormKpyslb : public vcl::TForm {
public:
    static constexpr const char* Caption = "卡片样式设置";
    explicit TFormKpyslb(vcl::TComponent* owner);
    ~TFormKpyslb() override;

    vcl::TButton* SpeedItemPreview = nullptr;
    vcl::TButton* SpeedItemPrint = nullptr;
    vcl::TButton* SpeedItemAdd = nullptr;
    vcl::TButton* SpeedItemDelete = nullptr;
    vcl::TButton* SpeedItemModify = nullptr;
    vcl::TButton* SpeedItemRefresh = nullptr;
    vcl::TButton* SpeedItemHelp = nullptr;
    vcl::TButton* SpeedItemExit = nullptr;
    vcl::TMainMenu* MainMenu1 = nullptr;
    vcl::TListBox* ListBoxYS = nullptr;
    vcl::TLabel* LabelTitle = nullptr;
    vcl::TScrollBox* ScrollBoxYS = nullptr;
    common::TWPrinter* WPrinter = nullptr;

    // The panels of the style shown.
    const std::vector<common::TFXPanel*>& Panels() const { return panels_; }
    // The number of the selected style; 0 when none is.
    int SelectedStyle() const;

    void ListClick();
    void AddClick();
    void ModifyClick();
    void DeleteClick();
    void RefreshClick();
    void PrintClick(bool preview);
    // The menu's print commands: the printer set-up first, which must end with OK.
    void MenuPrintClick(bool preview);

private:
    struct TStyle {
        int Number = 0;
        std::string Name;
    };

    void ReadList(int select);
    void ShowStyle();
    bool StyleInUse(int style);

    std::vector<TStyle> styles_;
    std::vector<common::TFXPanel*> panels_;
    int logRow_ = 0;
};

// The opener of the main window's command: the one window of the styles.
void OpenCardStyleList();

}  // namespace assetdesk
