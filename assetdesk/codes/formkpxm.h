#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assetdesk/cards/carddatabase.h"
#include "assetdesk/codetables/carditemschema.h"
#include "common/print/engine/formprint.h"
#include "common/print/engine/printgridsource.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

// The card items of the company (FA_KPJG): the built-in items read-only, the user items
// added, widened and dropped. A user item is a column gd<n> of the card table FA_KP and of its
// audited copy FA_KPBak, which every company shares; the item row and both columns change in
// one transaction, and a failure is told.
class TFormKpxm : public vcl::TForm {
public:
    static constexpr const char* Caption = "卡片项目设置";
    explicit TFormKpxm(vcl::TComponent* owner);
    ~TFormKpxm() override;

    vcl::TButton* SpeedItemPreview = nullptr;
    vcl::TButton* SpeedItemPrint = nullptr;
    vcl::TButton* SpeedItemAdd = nullptr;
    vcl::TButton* SpeedItemDelete = nullptr;
    vcl::TButton* SpeedItemModify = nullptr;
    vcl::TButton* SpeedItemSave = nullptr;
    vcl::TButton* SpeedItemCancel = nullptr;
    vcl::TButton* SpeedItemHelp = nullptr;
    vcl::TButton* SpeedItemExit = nullptr;
    vcl::TMainMenu* MainMenu1 = nullptr;
    vcl::TPopupMenu* PopupMenu1 = nullptr;
    vcl::TPageControl* PageControlGDX = nullptr;
    vcl::TTabSheet* TabSheetGDX = nullptr;
    vcl::TTabSheet* TabSheetZDYX = nullptr;
    vcl::TListBox* ListBoxGDX = nullptr;
    vcl::TListBox* ListBoxZDYX = nullptr;
    vcl::TEdit* EditXMMC = nullptr;
    vcl::TComboBox* ComboBoxSJLX = nullptr;
    vcl::TSpinEdit* RxSpinEditZDCD = nullptr;
    vcl::TSpinEdit* RxSpinEditXSWS = nullptr;
    common::TFormPrint* FormPrintKPXM = nullptr;

    bool EntryPending() const { return pending_; }
    // "", "ADD" or "EDIT".
    const std::string& Mode() const { return mode_; }

    void AddClick();
    void ModifyClick();
    // False when a check refused the entry or the server refused the change.
    bool SaveClick();
    void CancelClick();
    void DeleteClick();
    // A click on an entry of the built-in or the user list.
    void ListClick(vcl::TListBox* list);
    void ComboBoxSJLXChange();
    // The list of the company's items, with their types and kinds in words, to the preview
    // or to the printer.
    void PrintClick(bool preview);
    // The menu's print commands: the print set-up first, which must end with OK.
    void MenuPrintClick(bool preview);

private:
    struct TItemRow {
        TCardItem Item;
        bool BuiltIn = false;
    };

    void ReadItems();
    const TItemRow* FindItem(const std::string& name) const;
    void ShowItem(const TItemRow* row);
    void ShowFirstItem();
    void EnableBoxes(bool on);
    void SetEntryCommands(bool entry);
    void EndEntry();
    // The menu entries of the commands follow the buttons; on the built-in page the entry
    // commands are hidden.
    void SyncMenus();
    bool UserPage() const;
    void PageChanging(bool& allow);
    void PageChanged();
    bool CheckEntry();
    // What became of a save: refused before anything was sent (the entry stays), failed at
    // the server (told), or saved.
    enum class TSaveResult { Refused, Failed, Saved };
    TSaveResult SaveAdd(TCardItem item);
    TSaveResult SaveEdit(TCardItem item);
    // Runs the item's write through the window's statement provider; a failure is told.
    TSaveResult Run(const std::function<void(ICardDatabase&)>& write);
    bool HasColumn(const std::string& table, const std::string& column);
    void CloseQuery(bool& canClose);

    data::TClientDataSet ClientDataSetXMDY;
    data::TClientDataSet ClientDataSetPrint;
    // The rows of the print query as the print engine reads them.
    common::TPrintTable DBGridPrint;
    std::vector<TItemRow> rows_;
    std::string mode_;
    bool pending_ = false;
    int logRow_ = 0;
    struct TMenuCommand {
        vcl::TMenuItem* Item;
        vcl::TButton* Button;
        bool EntryCommand;
    };
    std::vector<TMenuCommand> menuCommands_;
};

// The opener of the main window's command: the rights, then the one window of the items.
void OpenCardItems();

}  // namespace assetdesk
