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
class TLabel;
class TMenuItem;
class TOpenDialog;
class TPanel;
class TPopupMenu;
class TScrollBox;
class TSpeedBar;
class TSpeedItem;
class TTreeNode;
}  // namespace vcl
namespace common {
class TDBTree;
class TTHDBGrid;
class TWPrinter;
}  // namespace common

namespace assetdesk {

class TCardInputRules;

// "原始资产卡片录入": the original cards of the books, entered on the card style of their
// category chosen in the tree, with their attached equipment; the category's cards browsed,
// edited, audited and printed.
class TForm_KPinput : public vcl::TForm {
public:
    explicit TForm_KPinput(vcl::TComponent* owner);
    ~TForm_KPinput() override;

    vcl::TSpeedBar* SpeedBar1;
    vcl::TSpeedItem *Speed_Preview, *Speed_Print, *speed_add, *Speed_Save, *speed_SH, *Speededit,
        *Speed_first, *Speed_prev, *Speed_next, *Speed_last, *Speed_FS, *Speed_Pic, *Speed_Help,
        *Speed_Exit;
    vcl::TMenuItem *N_priview, *N_print, *N_add, *N_save, *N_SH, *N_first, *N_prev, *N_next,
        *N_last, *N_FS, *N9, *N_exit;
    vcl::TPopupMenu* PopupMenu1;
    vcl::TMenuItem *Np_add, *NP_SH, *Np_first, *Np_prev, *Np_next, *Np_last, *Np_FS;
    vcl::TCommand *CommandPreview, *CommandPrint, *CommandMenuPreview, *CommandMenuPrint,
        *CommandAdd, *CommandSave, *CommandAudit, *CommandEdit, *CommandFirst, *CommandPrior,
        *CommandNext, *CommandLast, *CommandAddEquipment;
    common::TDBTree* DBTree1;
    vcl::TScrollBox* ScrollBox1;
    vcl::TPanel* Panel3;
    common::TTHDBGrid* THDBGrid_KPinputFS;
    vcl::TLabel* THBevelSH;
    vcl::TOpenDialog* OpenDialog_Pic;
    common::TWPrinter* WPrinter_KPinput;
    data::TClientDataSet ClientDataSet_dbtree;
    data::TClientDataSet ClientDataSet_sameLBKP;
    data::TClientDataSet ClientDataSet_KPinputFS;

    // The state the window is in.
    const std::string& Mode() const { return mode_; }
    const std::string& Category() const { return category_; }
    int CardOnScreen() const { return cardOnScreen_; }
    int Style() const { return style_; }

    // The first leaf of the tree chosen, the panels of its style built and the new card made
    // ready: what the opener does before it shows the window.
    void StartOnFirstCategory();

    // The commands, as their tool buttons and menu items run them.
    void SaveClick();
    void AddClick();
    void AuditClick();
    void EditClick();
    void EquipmentClick();
    void AddEquipmentClick();
    void PictureClick();
    void PrintClick(bool preview, bool fromMenu);
    void Browse(int move);  // 0 first, 1 previous, 2 next, 3 last
    // Whether a new card's typed content may be dropped (asks when there is one).
    bool ConfirmDiscardNewCard();

private:
    void BuildCommands();
    void BuildControls();
    void LoadItems();
    void LoadTree();
    void CategoryChosen(vcl::TTreeNode* node);
    void BuildStyle(int style);
    void PrepareNewCardOfCategory(const std::string& lbdm);
    void PrepareSameCategoryCard();
    void LoadCategoryCards();
    bool ShowCard(const std::string& gddm);
    void LoadEquipment(const std::string& gddm);
    void NumberEquipmentRow();
    std::vector<TEquipmentRow> EquipmentRows();
    bool InsertWithRetry();
    bool NewCodeUnderRule(std::string& code);
    void BrowseState(bool auditOn);
    void SetNewCardCommands();
    void SetBrowseEnabled(bool on);
    void SetAddEquipmentEnabled(bool on);
    void Stamp(bool audited);
    int CategoryStyle(const std::string& lbdm);
    bool Right(int index) const;
    TCardContext Context();

    TSessionCards cards_;
    std::unique_ptr<TCardInputRules> rules_;
    std::vector<TCardItemRow> items_;
    TCardView card_;
    data::TDataSource treeSource_;
    data::TDataSource equipmentSource_;
    std::string category_;
    std::string mode_;
    int style_ = -1;
    int preparedNumber_ = 0;
    int cardOnScreen_ = 0;
    int lastEquipment_ = 0;
    int logRow_ = 0;
    bool choosing_ = false;
    bool filling_ = false;
};

// The opener of "原始资产卡片录入(&Y)": the rights checked, an open window brought forward, or a
// new one made on the first category and shown.
void OpenOriginalCardEntry();

}  // namespace assetdesk
