#pragma once

#include <string>

#include "common/controls/mwcombotree.h"
#include "common/controls/thstringgrid.h"
#include "common/print/engine/formprint.h"
#include "paydesk/reports/denominations.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/tabs.h"

namespace paydesk {

// "职工工资面额表": the notes and coins of the chosen wage item of one pay run, split per
// employee over the chosen denominations (DenominationChoice) and added up per department
// ("部门分钱清单"), listed per employee ("人员分钱清单") and for the whole withdrawal
// ("工资发放取款单"). Beside the counts each list shows what they cannot pay ("未分金额"),
// so that the counts never draw more than their notes and coins make. An MDI child, one at a
// time, freed when it closes.
class TFormZGGZMEB : public vcl::TForm {
public:
    explicit TFormZGGZMEB(vcl::TComponent* owner);
    ~TFormZGGZMEB() override;

    vcl::TMainMenu* MainMenu1;
    vcl::TSpeedBar* SpeedBar1;
    vcl::TLabel* RxLabelTitle;
    vcl::TNotebook* NotebookFQXZ;
    vcl::TTabSet* TabSetFQQD;
    vcl::TRadioButton* RadioButtonAll;
    vcl::TRadioButton* RadioButtonFirst;
    vcl::TRadioButton* RadioButtonDetail;
    common::TmwComboTree* mwComboTreeBM;
    common::TTHStringGrid* THStringGridBMQD;
    common::TTHStringGrid* THStringGridRYQD;
    common::TTHStringGrid* THStringGridTKD;
    common::TFormPrint* FormPrintBMQD;
    common::TFormPrint* FormPrintRYQD;
    common::TFormPrint* FormPrintTKD;

    vcl::TSpeedItem& SpeedItem(const std::string& name) const;
    vcl::TMenuItem& MenuItem(const std::string& name) const;

    void FormShow();
    // The four menu items and the speed items 预览, 打印 and 设置.
    void MenuClick(vcl::TObject* sender);
    void TabSetFQQDClick();
    // Fills the department list for the level button chosen.
    void RadioButtonAllClick();
    // Fills the employee list for the department box.
    void mwComboTreeBMChange();
    void LoadWithdrawalSlip();
    // Shows the chosen denominations' columns after the amount, in splitting order.
    void ApplyDenominationColumns();

private:
    void BuildDepartmentTree();
    void Settings();
    void PrintPage(bool preview, bool setup);
    std::string RowCondition() const;

    int logNo_ = 0;
};

// The open lists window, or nullptr.
TFormZGGZMEB* CashListsWindow();
// Brings the open lists window forward, or opens it over the choice made.
void OpenCashDenominationLists();

}  // namespace paydesk
