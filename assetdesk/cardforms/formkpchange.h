#pragma once

#include <string>
#include <vector>

#include "assetdesk/cards/assetcard.h"
#include "assetdesk/cards/assetchanges.h"
#include "assetdesk/session/sessioncards.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataset.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TCommand;
class TComboBox;
class TLabel;
class TMenuItem;
class TPanel;
class TPageControl;
class TPopupMenu;
class TSpeedBar;
class TSpeedItem;
class TTabSheet;
class TTreeNode;
}  // namespace vcl
namespace common {
class TDBTree;
class TTHDBGrid;
class TWPrinter;
class TWStringgrid;
}  // namespace common

namespace assetdesk {

// "卡片变动(资产变动)": the audited cards of a category or department, the change records of the
// card chosen in a grid of their own, where a change row is added, picked a kind, filled,
// saved, deleted while unaudited and audited into its card.
class Tform_KPchange : public vcl::TForm {
public:
    // The grid's columns.
    enum { colNumber, colCard, colKind, colBefore, colAfter, colReason, colDate, colOperator, colAudit };

    explicit Tform_KPchange(vcl::TComponent* owner);
    ~Tform_KPchange() override;

    vcl::TSpeedBar* SpeedBar1;
    vcl::TCommand *CommandSave, *CommandAdd, *CommandDelete, *CommandAudit;
    vcl::TSpeedItem *Speed_Preview, *Speed_Print, *speed_save, *Speed_add, *Speed_del,
        *Speed_check, *SpeedItemFind, *Speed_KP, *SpeedItemFB, *Speed_first, *Speed_prev,
        *Speed_next, *Speed_last, *Speed_help, *Speed_exit, *SpeedItemRF;
    vcl::TMenuItem *N_preview, *N_print, *N_save, *N_add, *N_del, *N_check, *N_exit, *N12, *N14,
        *N16;
    vcl::TPanel* PanelCombos;  // the department and category boxes of the joint lookup
    vcl::TLabel *LabelBM, *LabelLB;
    vcl::TComboBox *ComboBoxBM, *ComboBoxLB;
    vcl::TPopupMenu* PopupMenu1;
    vcl::TPageControl* PageControl_BD;
    vcl::TTabSheet *TabSheetLB, *TabSheetBM;
    common::TDBTree* DBTree_LB;
    common::TDBTree* DBTree_BM;
    common::TTHDBGrid* THDBGrid_KPlist;
    common::TWStringgrid* WStringgrid_BD;
    common::TWPrinter* WPrinter_KPchange;
    data::TClientDataSet ClientDataSet_KPdata;
    data::TClientDataSet ClientDataSet_LBdbtree;
    data::TClientDataSet ClientDataSet_BMTree;

    // The card current in the list; its records as the grid shows them.
    const TAssetCard& Card() const { return card_; }
    char InputMode() const { return input_; }

    void LoadCardList(const std::string& mode, const std::string& key);
    // The cards of the department and the category of the two boxes (the joint lookup).
    void ReloadFromBoxes();
    void AddClick();
    void SaveClick();
    void DeleteClick();
    void AuditClick();
    void FindClick();
    void PrintClick(bool preview, bool fromMenu);
    void Move(int move);  // 0 first, 1 previous, 2 next, 3 last
    // A row of the grid clicked (the title row is 0).
    void RowClicked(int row);

private:
    void BuildCommands();
    void BuildControls();
    void LoadTrees();
    void ReadCardList(const std::string& sql);
    void TreeChanged(common::TDBTree* tree, vcl::TTreeNode* node, bool departments);
    void CurrentCardChanged();
    void LoadCardChanges();
    void FillChangeGrid();
    void KindPicked(std::string& text);
    void EllipsisClicked(int col, int row);
    void SetRecordCommands(bool save, bool add, bool del, bool audit);
    void SetMovesEnabled(bool on);
    bool ConfirmDiscardChanges();
    bool Right(int index) const;
    void KeepBusinessDate();
    int CurrentRow() const;
    std::string DepartmentName(const std::string& bmdm) const;
    std::string CategoryName(const std::string& lbdm) const;

    TSessionCards cards_;
    data::TDataSource listSource_, lbSource_, bmSource_;
    TAssetCard card_;
    std::vector<TChangeRecord> records_;
    std::vector<bool> audited_;
    std::vector<std::string> kindNames_;
    std::string mode_, key_;
    char input_ = 'S';
    char afterPicker_ = 0, reasonPicker_ = 0;
    int current_ = -1;  // the record the audit works on, an index of records_
    int logRow_ = 0;
    bool loading_ = false;
};

// The opener of "卡片变动(&B)": one of the rights 47 to 50, one window.
void OpenAssetChanges();

}  // namespace assetdesk
