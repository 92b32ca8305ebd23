#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assetdesk/cards/carditems.h"
#include "assetdesk/cards/cardsave.h"
#include "assetdesk/session/sessioncards.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TCommand;
class TLabel;
class TMenuItem;
class TPanel;
class TScrollBox;
class TSpeedBar;
class TSpeedItem;
}  // namespace vcl
namespace common {
class TFXPanel;
class TmwComboTree;
class TTHBevel;
class TTHDBGrid;
class TWPrinter;
}  // namespace common

namespace assetdesk {

class TCardInputRules;
struct TCardRowsFilter;

// "固定资产卡片修改": the cards of a department and/or category (or one card found), each in
// the layout of its category's style with its equipment and audit stamp, corrected in place:
// an unaudited card in almost every item, an audited one in its descriptive items only.
class TFormKPEdit : public vcl::TForm {
public:
    explicit TFormKPEdit(vcl::TComponent* owner);
    ~TFormKPEdit() override;

    vcl::TSpeedBar* SpeedBar1;
    vcl::TSpeedItem *SpeedItemrfe, *speed_find, *Speededit, *Speed_Save, *Speed_first, *Speed_prev,
        *Speed_next, *Speed_last, *Speed_FS, *Speed_Pic, *Speed_Preview, *Speed_Print, *Speed_Help,
        *Speed_Exit;
    vcl::TMenuItem *N_save, *N_FS, *NP_FS, *N_priview, *N_print, *N14;
    vcl::TCommand *CommandPreview, *CommandPrint, *CommandMenuPreview, *CommandMenuPrint,
        *CommandEdit, *CommandSave, *CommandFirst, *CommandPrior, *CommandNext, *CommandLast,
        *CommandAddAttachment;
    common::TmwComboTree* mwComboTreeBM;
    common::TmwComboTree* mwComboTreeLB;
    vcl::TLabel* Labelkpnum;
    vcl::TScrollBox* ScrollBox1;
    common::TTHBevel* THBevelSH;
    vcl::TPanel* PanelFS;
    common::TTHDBGrid* THDBGrid_KPeditFS;
    common::TWPrinter* WPrinter_KPedit;

    data::TClientDataSet ClientDataSetBM;
    data::TClientDataSet ClientDataSetLB;
    data::TClientDataSet ClientDataSet_sameLBKP;
    data::TClientDataSet ClientDataSet_KPeditFS;

    const std::string& EditMode() const { return editMode_; }
    int CardNumber() const { return cardNumber_; }

    void RefreshClick();
    void FindClick();
    void EditClick();
    void SaveClick();
    void StepClick(int step);  // 0 first, 1 previous, 2 next, 3 last
    void AttachmentPanelClick();
    void AppendAttachmentClick();
    void PrintClick(bool preview, bool withSetup);

private:
    void BuildCommands();
    void BuildScreen();
    void Read(data::TClientDataSet& set, const std::string& sql);
    void LoadCardSelection(const TCardRowsFilter& filter);
    void ShowSelectedCard();
    void AfterShowing();
    void SetStamp();
    void SetModifyPanelsEditable();
    void PanelEditChange(common::TFXPanel& panel);
    void PanelExit(common::TFXPanel& panel);
    void PanelButtonClick(common::TFXPanel& panel);
    bool CheckBeforeSave();
    std::string Row(const char* column) const;
    std::string Content(const std::string& caption) const;

    TSessionCards cards_;
    bool exiting_ = false;
    std::unique_ptr<TCardInputRules> rules_;
    data::TDataSource bmSource_, lbSource_, attachmentSource_;
    std::vector<TCardItemRow> items_;
    int cardNumber_ = 0;
    int style_ = -1;
    std::string editMode_;
    bool modifying_ = false;
    int attachmentCounter_ = 0;
    int logNumber_ = 0;
};

// Opens the modification window after the right check (one at a time).
void OpenCardModify();

}  // namespace assetdesk
