#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assetdesk/cards/carditems.h"
#include "assetdesk/cards/cardsave.h"
#include "assetdesk/register/cardview.h"
#include "assetdesk/session/sessioncards.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TCommand;
class TMenuItem;
class TPanel;
class TScrollBox;
class TSpeedBar;
class TSpeedItem;
}  // namespace vcl
namespace common {
class TDBTree;
class TFinder;
class TFXPanel;
class TTHBevel;
class TTHDBGrid;
class TWPrinter;
}  // namespace common

namespace assetdesk {

class TCardInputRules;

// "资产增加": the assets acquired in the business month, entered as new cards of a category
// chosen in the tree, audited (with their new-asset change records) and given their voucher.
// The transfer-in window is the same window with the history of the asset typed instead of
// preset to zero.
class TForm_KPadd : public vcl::TForm {
public:
    explicit TForm_KPadd(vcl::TComponent* owner);
    ~TForm_KPadd() override;

    vcl::TSpeedBar* speedbarZZ;
    vcl::TSpeedItem *Speed_Priview, *Speed_Print, *Speed_add, *Speed_save, *Speed_SH, *Speed_PZ,
        *Speededit, *Speed_first, *Speed_prev, *Speed_next, *Speed_last, *Speed_FS,
        *Speed_Pic = nullptr, *Speed_help, *SpeedExit;
    vcl::TMenuItem *N_Priview, *N_print, *N8, *N11 = nullptr, *N_exit, *N_add, *N_save, *N_SH,
                                              *N_PZ, *N_first, *N_prev, *N_next, *N_last, *N_FSshow;
    vcl::TCommand *CommandPreview, *CommandPrint, *CommandMenuPreview, *CommandMenuPrint, *CommandAdd,
        *CommandSave, *CommandMenuSave, *CommandAudit, *CommandVoucher, *CommandEdit, *CommandFirst,
        *CommandPrior, *CommandNext, *CommandLast, *CommandMenuAttachments, *CommandAppendAttachment;
    vcl::TMenuItem *NP_add, *NP_SH, *NP_PZ, *NP_first, *NP_prev, *NP_next, *NP_last, *N_FS,
        *N9 = nullptr;
    common::TDBTree* DBTree_KPAdd;
    vcl::TScrollBox* ScrollBox_KPadd;
    common::TTHBevel* THBevelSH;
    vcl::TPanel* PanelFS;
    common::TTHDBGrid* THDBGrid_KPaddFS;
    common::TFinder* FinderLB = nullptr;
    common::TWPrinter* WPrinter_KPadd;

    data::TClientDataSet ClientDataSet_AddDbtree;
    data::TClientDataSet ClientDataSet_sameLBKP;
    data::TClientDataSet ClientDataSet_KPaddFS;

    const std::string& EditMode() const { return editMode_; }
    int CurrentCardNumber() const { return currentCard_; }
    const std::string& CurrentCategory() const { return category_; }

    // The card machinery the opener runs in its order.
    std::string FirstLeafCategory() const;
    int CategoryStyleOfTree(const std::string& lbdm);
    void BuildCard(int style);
    void ApplyItemTypes();
    void WirePanelEvents();
    void FillNewCardFromCategory(const std::string& lbdm);
    void ApplyNewCardEditable();
    void OpenEmptyAttachments();
    void LoadSameCategoryCards(const std::string& lbdm);
    bool HasCategories() const;
    bool CategoriesRead() const { return categoriesRead_; }
    // The opener's sequence: the first leaf category's new card laid out, then shown.
    void OpenNewCard();

    // The commands, as their buttons and menu items run them.
    void TreeClick();
    void AddClick();
    void SaveClick();
    void EditClick();
    void AuditClick();
    void VoucherClick();
    void StepClick(int step);  // 0 first, 1 previous, 2 next, 3 last
    void AttachmentPanelClick();
    void AppendAttachmentClick();
    void FindCategoryClick();
    void PrintClick(bool preview, bool withSetup);
    bool ConfirmDiscardNewCard();

protected:
    TForm_KPadd(vcl::TComponent* owner, bool transferIn);
    bool transferIn_;

private:
    void BuildCommands();
    void BuildScreen();
    void FormShow();
    void LoadCategoryTree();
    void LoadCardItems();
    bool LocateCategory(const std::string& lbdm);
    void SetTransferInEditMode();
    void ClearPanelsExceptStartDate();
    void ResetNewCard();
    void SetTransferInPanelsEditable();
    void PanelEditChange(common::TFXPanel& panel);
    void PanelExit(common::TFXPanel& panel);
    void PanelButtonClick(common::TFXPanel& panel);
    void ProposeDepartmentCode(const std::string& bmdm);
    bool CheckRequiredItems();
    bool CheckCardBeforeSave();
    bool SaveNewCard();
    bool UpdateCardFromPanels(const std::string& gddm, const std::string& mode);
    void LoadAttachments(const std::string& gddm);
    int NextAttachmentNumber();
    void AppendAttachmentRow();
    bool LoadCard(const std::string& gddm);
    void ShowCardInPanels();
    int LoadCardAndShow(const std::string& gddm);
    bool IsCardAudited() const;
    std::string OperationLogTitle() const;
    std::string Content(const std::string& caption) const;
    std::string AssetCodePrefix() const;

    void EnableSave(bool on);
    void EnableAdd(bool on);
    void EnableAudit(bool on);
    void EnableVoucher(bool on);
    void EnablePrint(bool on);
    void EnableStep(bool first, bool last);
    void EnableAttachmentItems(bool on);

    mutable TSessionCards cards_;
    bool exiting_ = false;
    TCardView view_{cards_.Context()};
    std::unique_ptr<TCardInputRules> rules_;
    data::TDataSource treeSource_;
    data::TDataSource attachmentSource_;
    std::vector<TCardItemRow> items_;
    std::string category_;
    int style_ = -1;
    int newCard_ = 0;
    int currentCard_ = 0;
    std::string editMode_;
    int attachmentCounter_ = 0;
    int logNumber_ = 0;
    bool categoriesRead_ = false;
};

// Opens the additions window (one at a time) after the right check.
void OpenAssetAdditions();

}  // namespace assetdesk
