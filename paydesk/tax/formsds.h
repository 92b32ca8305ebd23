#pragma once

#include <string>
#include <vector>

#include "common/controls/wedit.h"
#include "common/controls/wstringgrid.h"
#include "common/print/engine/formprint.h"
#include "common/print/exports/expandprint2.h"
#include "paydesk/tax/taxlink.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "个人所得税表": the income tax of every employee of the category for a pay run, over the
// runs the withholding takes in (incometaxlist.h); filtered by rate and name, with rate
// subtotals, printed and exported. Read-only. An MDI child, freed when it closes.
class TFormSDS : public vcl::TForm {
public:
    explicit TFormSDS(vcl::TComponent* owner);

    vcl::TSpeedBar* SpeedBar1;
    vcl::TMainMenu* MainMenu1;
    vcl::TPopupMenu* PopupMenu1;
    vcl::TPanel* PanelDraw1;
    vcl::TLabel* LabelTitle;
    vcl::TLabel* LabelRS;
    common::TWEdit* WEditCs;
    vcl::TCheckBox* CheckBoxShow;
    vcl::TCheckBox* CheckBoxSLSUM;
    common::TWStringgrid* WStringgrid_SDS;
    common::TFormPrint* FormPrint1;
    common::TExpandPrint2* ExpandPrint21;

    std::vector<std::string> TaxRuns;
    tax::TTaxFilter Filter;
    int PersonCount = 0;

    vcl::TSpeedItem& SpeedItem(const std::string& name) const;
    vcl::TMenuItem& MenuItem(const std::string& name) const;

    void FormShow();
    void Speed_KSClick();
    void SpeedItemReflashClick();
    void SpeedItemFilterClick();
    void SpeedItemUnFilterClick();
    void CheckBoxSLSUMClick();
    void BuildTaxList(bool withTotal);
    void PrintList(bool preview, bool withSetup);

private:
    void BuildCommands();
    void LoadRateTable();
    int Run() const;
    void FillRows(const std::vector<tax::TTaxRow>& rows);

    tax::TTaxLink link_;
    std::vector<wages::TTaxBracket> brackets_;
    std::vector<tax::TTaxEmployee> employees_;
    tax::TTaxableItem item_;
    int decimals_ = 2;
    int logNumber_ = -1;
};

// "个人收入所得税申报": with the right to compute the tax, the list (brought forward when open).
void RegisterTaxOpeners();

}  // namespace paydesk
