#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assetdesk/cards/carditems.h"
#include "assetdesk/cards/cardsave.h"
#include "assetdesk/register/cardview.h"
#include "assetdesk/session/sessioncards.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataset.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TCommand;
class TImage;
class TLabel;
class TMenuItem;
class TOpenDialog;
class TPanel;
class TPopupMenu;
class TScrollBox;
class TSpeedBar;
class TSpeedItem;
class TTimer;
}  // namespace vcl
namespace common {
class TTHDBGrid;
class TWPrinter;
}  // namespace common

namespace assetdesk {

class TCardInputRules;

// "固定资产卡片修改": the card chosen in the register, on its category's card style with its
// attached equipment and picture, edited within what its audit state leaves open and saved
// with its equipment in one go.
class TFormKPDispEdit : public vcl::TForm {
public:
    explicit TFormKPDispEdit(vcl::TComponent* owner);
    ~TFormKPDispEdit() override;

    vcl::TSpeedBar* SpeedBarYL;
    vcl::TSpeedItem *Speed_Preview, *Speed_Print, *Speededit, *Speed_Save, *SpeedItemrfe,
        *Speed_FS, *Speed_Pic, *Speed_Help, *Speed_Exit;
    vcl::TMenuItem *N_priview, *N_print, *N14, *N_exit, *N_save, *N_rfe, *N_find, *N_first,
        *n_prev, *N_Next, *N_last, *N_FS;
    vcl::TPopupMenu* PopupMenu_KPedit;
    vcl::TMenuItem *Np_rfe, *NP_Find, *Np_FS;
    vcl::TCommand *CommandPreview, *CommandPrint, *CommandMenuPreview, *CommandMenuPrint,
        *CommandEdit, *CommandSave, *CommandFirst, *CommandPrior, *CommandNext, *CommandLast,
        *CommandAddEquipment;
    vcl::TScrollBox* ScrollBox1;
    vcl::TPanel* Panel1;  // the attached-equipment grid
    vcl::TPanel* Panel2;  // the picture
    vcl::TImage* Image1;
    vcl::TLabel* THBevelSH;
    vcl::TTimer* Timer1;
    vcl::TOpenDialog* OpenDialog_Pic;
    common::TTHDBGrid* THDBGrid_KPeditFS;
    common::TWPrinter* WPrinter_KPedit;
    data::TClientDataSet ClientDataSet_sameLBKP;
    data::TClientDataSet ClientDataSet_KPeditFS;

    const std::string& Mode() const { return mode_; }
    int CardOnScreen() const { return cardOnScreen_; }

    void RefreshClick();
    void EditClick();
    void SaveClick();
    void EquipmentClick();
    void AddEquipmentClick();
    void PictureClick();
    void PrintClick(bool preview, bool fromMenu);
    void FindClick();
    void Browse(int move);  // 0 first, 1 previous, 2 next, 3 last

private:
    void BuildCommands();
    void BuildControls();
    void LoadLists();
    bool LoadCards(const std::string& gddm);
    void ShowCurrent();
    void ShowCard();
    void EndEditing();
    void NumberEquipmentRow();
    std::vector<TEquipmentRow> EquipmentRows();
    void SetMovesEnabled(bool first, bool last);
    void SetAddEquipmentEnabled(bool on);
    std::string Row(const char* column) const;
    int CategoryStyle(const std::string& lbdm) const;
    bool ConfirmDiscard();

    TSessionCards cards_;
    TCardView card_;
    std::unique_ptr<TCardInputRules> rules_;
    std::vector<TCardItemRow> items_;
    std::vector<std::pair<std::string, int>> categoryStyles_;
    data::TDataSource equipmentSource_;
    std::string mode_;
    bool editStarted_ = false;
    bool filling_ = false;
    int cardOnScreen_ = 0;
    int style_ = 0;
    int lastEquipment_ = 0;
    int logRow_ = 0;
};

// The opener of the register's 修改: the card named by the session's card to edit, in the one
// edit window.
void OpenCardEditForm();

}  // namespace assetdesk
