#pragma once

#include <string>
#include <vector>

#include "assetdesk/register/selectionsource.h"
#include "assetdesk/session/sessioncards.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataset.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TComboBox;
class TCommand;
class TLabel;
class TMenuItem;
class TPopupMenu;
class TSpeedBar;
class TSpeedItem;
class TTabSet;
}  // namespace vcl
namespace common {
class TExpandPrint2;
class TFormPrint;
class TTHDBGrid;
class TTHFilter;
}  // namespace common

namespace assetdesk {

// "卡片登记簿": the company's cards of a department and a category, audited and unaudited on
// their own tabs; from here cards are shown, edited, audited, un-audited, deleted, found,
// sorted, filtered, printed and counted.
class TForm_KPDJB_new : public vcl::TForm, public ICardSelection {
public:
    explicit TForm_KPDJB_new(vcl::TComponent* owner);
    ~TForm_KPDJB_new() override;

    vcl::TSpeedBar* SpeedBar;
    vcl::TSpeedItem *Speed_priview, *Speed_print, *Speed_Filter, *Speed_restore, *SpeedItemIndax,
        *SpeedItemReF, *SpeedItemfind, *Speed_KP, *Speed_edit, *Speed_check, *Speed_Uncheck,
        *Speed_del, *SpeedItemFB, *Speed_help, *Speed_exit;
    vcl::TMenuItem *N_prow, *N_print, *N15, *N5, *N7, *I1, *N_KP, *N_SH, *N_XS, *N_del, *N12,
        *N_KPDJBexit;
    vcl::TMenuItem *F1, *U1, *I2, *NP_KP, *NP_SH, *NP_XS, *NP_Del;
    vcl::TPopupMenu* PopupMenu1;
    vcl::TCommand *CommandShow, *CommandAudit, *CommandUnaudit, *CommandDelete;
    vcl::TComboBox* ComboBoxBM;
    vcl::TComboBox* ComboBoxLB;
    vcl::TLabel* LabelKPNum;
    vcl::TTabSet* TabSetSH;
    common::TTHDBGrid* THDBGrid_KPDJByes;
    common::TTHFilter* THFilter_KPDJB;
    common::TFormPrint* FormPrint_KPDJB;
    common::TExpandPrint2* ExpandPrint21;
    data::TClientDataSet ClientDataSet_KPdata;

    const std::string& SortColumn() const { return sort_; }

    // The selection source of the audit dialogs.
    std::vector<std::string> ShownCards(const std::string& ysh) override;
    std::vector<std::string> SelectedCards() override;

    void RefreshClick();

private:
    void BuildCommands();
    void BuildColumns();
    void FillCodeBoxes();
    void FormShow();
    void LoadList();
    void ApplyTab();
    void GridClick();
    void FindClick();
    void SortClick();
    void ShowCardClick();
    void EditCardClick();
    void AuditClick();
    void UnauditClick();
    void DeleteClick();
    void PrintClick(bool preview, bool fromMenu);
    void FetchAllRows();
    void ReloadAfterChange();
    bool HasRows() const;
    std::string CurrentCode() const;
    void SetShowEnabled(bool on);

    TSessionCards cards_;
    data::TDataSource source_;
    std::string department_, category_;
    std::string sort_ = "kpbh";
    bool found_ = false;
    std::string foundCode_;
    int logRow_ = 0;
    int tab_ = 0;     // the tab shown: 0 audited, 1 unaudited
    int shown_ = 0;   // the cards of the list, fetched or not
};

// The opener of the main window's command: checks the rights, brings an open register
// forward or opens one.
void OpenCardRegister();

}  // namespace assetdesk
