#pragma once

#include <string>
#include <vector>

#include "assetdesk/cards/workloadrows.h"
#include "assetdesk/session/sessioncards.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TCommand;
class TComboBox;
class TMenuItem;
class TPageControl;
class TSpeedBar;
class TSpeedItem;
}  // namespace vcl
namespace common {
class TDBTree;
class TFormPrint;
class TWStringgrid;
}  // namespace common

namespace assetdesk {

// "工作量录入": this month's workload of every workload-method card, typed into the grid and
// saved into the card's yearly workload row and its cumulative workload; earlier months are
// shown read-only.
class TForm_Workload : public vcl::TForm {
public:
    explicit TForm_Workload(vcl::TComponent* owner);
    ~TForm_Workload() override;

    vcl::TSpeedBar* SpeedBar1;
    vcl::TSpeedItem *Speed_priview, *Speed_Print, *Speed_Save, *Speed_all, *Speed_clear,
        *Speed_auto, *SpeedItemRF, *Speed_Help, *Speed_Exit;
    vcl::TMenuItem *N_save, *N_all, *N_clear, *N_auto, *NP_all, *NP_clear, *NP_auto;
    vcl::TCommand *CommandSave, *CommandAll, *CommandClear, *CommandAuto;
    vcl::TPageControl* PageControl1;
    common::TDBTree* DBTree_worksLB;
    common::TDBTree* DBTree_worksBM;
    vcl::TComboBox* ComboBox_Work;
    common::TWStringgrid* grid_works;
    common::TFormPrint* FormPrint_work;
    data::TClientDataSet ClientDataSetLB;
    data::TClientDataSet ClientDataSetBM;

    bool Saved() const { return saved_; }
    const TWorkloadPeriods& Periods() const { return periods_; }

    // Loads the cards of the remembered selection (all at first) and fills the grid.
    void LoadAndFill();
    void SaveClick();
    void AllClick();
    void ClearClick();
    void AutoClick();
    void RefreshClick();
    void TreeClick(common::TDBTree* tree, char kind);
    void PeriodChange();
    // What a released key in the grid does: an entry of this month checked against the total.
    void GridKeyUp();
    void GridClick();
    bool ConfirmDiscardWorkload();
    void PrintClick(bool preview, bool withSetup);

private:
    void BuildCommands();
    void BuildScreen();
    void FillWorkloadGrid();
    void EnableEditing(bool on);
    bool EntryRight(bool tell) const;
    double Cell(int col, int row) const;
    void SetNumber(int col, int row, double value);

    TSessionCards cards_;
    data::TDataSource lbSource_, bmSource_;
    std::vector<TWorkloadCard> loaded_;
    TWorkloadPeriods periods_;
    char kind_ = 'T';
    std::string pattern_;
    int methodCode_ = 0;
    bool saved_ = true;
    int logNumber_ = 0;
};

// Opens the workload window after the right check (one at a time).
void OpenWorkloadEntry();

}  // namespace assetdesk
