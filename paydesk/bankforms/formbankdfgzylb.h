#pragma once

#include <memory>
#include <string>

#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/print/engine/formprint.h"
#include "paydesk/bank/payoutlist.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// The bank, year and run boxes the condition dialog and the report share, with their checks.
struct TBankRunBoxes {
    vcl::TComboBox* ComboBoxBank = nullptr;
    vcl::TSpinEdit* SpinEdityear = nullptr;
    vcl::TSpinEdit* SpinEditCS = nullptr;
};

// "条件--[银行代发工资一览表]": the bank, the year and the run of the report. Modal.
class TFormBankDFgzYLbTj : public vcl::TForm {
public:
    explicit TFormBankDFgzYLbTj(vcl::TComponent* owner);

    TBankRunBoxes Boxes;
    vcl::TBitBtn* BitBtnOk;
    vcl::TBitBtn* BitBtnCancel;
    vcl::TBitBtn* BitBtnHelp;

    void FormShow();
};

// "银行代发工资一览表": the wage rows a bank pays in a year's run, with the items of the bank's
// layout as columns; filtered, refreshed, previewed and printed. Read-only. An MDI child.
class TFormBankDFgzYLb : public vcl::TForm {
public:
    TFormBankDFgzYLb(vcl::TComponent* owner, const TFormBankDFgzYLbTj& conditions);

    vcl::TSpeedBar* SpeedBar1;
    vcl::TMainMenu* MainMenu1;
    vcl::TLabel* LabelTitle;
    TBankRunBoxes Boxes;
    common::TTHDBGrid* THDBGridJtgs_Show;
    common::TFormPrint* FormPrintZb;
    std::unique_ptr<common::TTHFilter> Filter;
    data::TClientDataSet ClientDataSetList;

    vcl::TSpeedItem& SpeedItem(const std::string& name) const;
    // Takes the bank, year and run of the dialog and refreshes.
    void TakeConditions(const TFormBankDFgzYLbTj& conditions);
    void refreshClick();
    // The run check: 0 < run <= the run box's maximum, else its message.
    bool CheckRun();
    void SpinEdityearExit();
    void UpdateFilterCommands();
    void PrintList(bool preview, bool withSetup);

private:
    void LoadBankPayoutList(const std::string& yhdm, const std::string& year, int run);

    data::TDataSource source_;
    int logNumber_ = -1;
};

// "银行代发工资一览表" of the menu: the dialog, then the report (brought forward when open).
void RegisterBankPayoutReportOpener();

}  // namespace paydesk
