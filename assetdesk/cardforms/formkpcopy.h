#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assetdesk/cards/cardcopies.h"
#include "assetdesk/cards/carditems.h"
#include "assetdesk/session/sessioncards.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TCommand;
class TCheckBox;
class TLabel;
class TPageControl;
class TPanel;
class TScrollBox;
class TSpeedBar;
class TSpeedItem;
}  // namespace vcl
namespace common {
class TDBTree;
class TFXPanel;
}  // namespace common

namespace assetdesk {

class TCardInputRules;

// "固定资产卡片批量复制录入": up to 99 new cards entered at once as copies of a card, each
// marked as an original card or a new asset and completed in turn, all stored together.
class TformKPcopy : public vcl::TForm {
public:
    explicit TformKPcopy(vcl::TComponent* owner);
    ~TformKPcopy() override;

    vcl::TSpeedBar* SpeedBarYL;
    vcl::TCommand *CommandCopy, *CommandSave;
    vcl::TSpeedItem *Speed_preview, *Speed_print, *speed_copy, *speed_Find, *SpeedItemSave,
        *Speed_first, *Speed_prev, *Speed_next, *Speed_last, *Speed_FS, *Speed_help, *Speed_exit;
    vcl::TPageControl* PageControl1;
    common::TDBTree* DBTree_LB;
    common::TDBTree* DBTree_BM;
    vcl::TScrollBox* ScrollBoxKP;
    vcl::TPanel* PanelFS;
    vcl::TCheckBox* CheckBoxKPO;
    vcl::TCheckBox* CheckBoxKPN;
    vcl::TLabel* LabelSum;
    vcl::TLabel* LabelOne;
    data::TClientDataSet ClientDataSetlb;
    data::TClientDataSet ClientDataSetbm;
    data::TClientDataSet ClientDataSetKPdata;

    bool CopiesPending() const { return pending_; }
    int Position() const { return position_; }
    TCopySet& Copies() { return copies_; }

    void TreeClick(common::TDBTree* tree, const char* column);
    void CopyClick();
    void SaveClick();
    void FindClick();
    void StepClick(int step);  // 0 first, 1 previous, 2 next, 3 last
    void KindClick(bool newAsset);

private:
    void BuildCommands();
    void BuildScreen();
    void ShowCard(const std::string& gddm, const std::string& lbdm);
    void ShowCopy();
    void FillFromCopy();
    void ApplyCopyKind();
    bool AcceptCurrentCopy();
    void PanelsToCopyRow();
    void PanelEditChange(common::TFXPanel& panel);
    void PanelExit(common::TFXPanel& panel);
    void PanelButtonClick(common::TFXPanel& panel);
    void ShowCopyControls(bool on);
    void EnableSteps(bool first, bool last);
    bool ConfirmDiscardCopies();
    std::string SourceText(const char* column) const;

    TSessionCards cards_;
    bool exiting_ = false;
    std::unique_ptr<TCardInputRules> rules_;
    data::TDataSource lbSource_, bmSource_;
    std::vector<TCardItemRow> items_;
    std::vector<std::string> entryColumns_;
    TCopySet copies_;
    int position_ = 0;  // 1 … N while copies are pending
    bool pending_ = false;
};

// Opens the batch copy window after the right check (one at a time).
void OpenCardBatchCopy();

}  // namespace assetdesk
