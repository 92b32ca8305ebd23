#pragma once

#include <string>

#include "common/controls/mwcombotree.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/controls/wsort.h"
#include "common/print/preview/wprinter.h"
#include "paydesk/reportforms/formgzttj.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "工资条": the wage rows of one pay run of the current pay year, one per employee of the
// department and employee type chosen (within the operator's rights) with every wage item
// of the category, and a total row; filtered, sorted and printed as pay slips in the layout
// of GZTConfig.Tavo. An MDI child, one at a time, freed when it closes.
class TFormGzt : public vcl::TForm {
public:
    TFormGzt(vcl::TComponent* owner, const TPaySlipSelection& selection);
    ~TFormGzt() override;

    vcl::TMainMenu* MainMenu1;
    vcl::TPopupMenu* PopupMenu1;
    vcl::TSpeedBar* SpeedBarZZ;
    vcl::TLabel* LabelTitle;
    vcl::TLabel* LabelFFCs;
    common::TmwComboTree* mwComboTreeDept;
    common::TmwComboTree* mwComboTreeSort;
    common::TTHDBGrid* THDBGridGzFfT_Show;
    common::TTHFilter* THFilterGZT;
    common::TWSort* WSort1;
    common::TWPrinter* WPrinterZB;
    data::TClientDataSet ClientDataSetGzT;
    data::TClientDataSet ClientDataSetBMFZXX;

    vcl::TSpeedItem& SpeedItem(const std::string& name) const;
    vcl::TMenuItem& MenuItem(const std::string& name) const;

    // Shows the selection (again for every opening of an open view) and loads the slips.
    void FormShow(const TPaySlipSelection& selection);
    void refreshClick();
    void LoadPaySlips();
    void LoadDepartmentCounts();
    void UpdateCommandStates();
    // The four print commands: to the preview or the printer, with the setup dialog or not.
    void PrintSlips(bool preview, bool setup);
    // The layout dialog over the grid's captions.
    void N2Click();

    const std::string& DetailList() const { return detailList_; }
    const std::string& TotalList() const { return totalList_; }

private:
    void Find();
    void Filter();
    void UndoFilter();
    void DrawCell(const vcl::TRect& rect, common::TColumn& column);
    std::string SlipCondition() const;

    TPaySlipSelection selection_;
    std::string detailList_;
    std::string totalList_;
    data::TDataSource source_;
    int logNo_ = 0;
};

// Reloads the open view for the selection, or opens it, and brings it to the front.
void OpenPaySlips(const TPaySlipSelection& selection);

}  // namespace paydesk
