#pragma once

#include <string>
#include <vector>

#include "common/controls/thstringgrid.h"
#include "common/print/engine/formprint.h"
#include "common/print/exports/expandprint2.h"
#include "paydesk/allocation/allocationrows.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// A voucher made by the allocation: its number and period.
struct TPzR {
    std::string Number;
    std::string Period;
};

// "工资费用分摊": one pay run of the company and category allocated by type (one page per
// type, the wage total first) to departments and employee types, each row given a debit and a
// credit account; the rows are kept in GZ_Gzft and posted as vouchers of the source "GZ", one
// per type. An MDI child, freed when it closes (saving its pages first).
class TFormFyft : public vcl::TForm {
public:
    explicit TFormFyft(vcl::TComponent* owner);
    ~TFormFyft() override;

    std::string PayRun;    // the pay run shown
    bool CellValid = true;  // the last edited account cell is acceptable
    int LogNo = 0;
    std::vector<TPzR> Vouchers;
    // Set while the window is rebuilt, so that the department choice outlives it.
    bool KeepDepartmentChoice = false;

    vcl::TMainMenu* MainMenu1;
    vcl::TSpeedBar* SpeedBar1;
    vcl::TPopupMenu* PopupMenuParam;
    vcl::TComboBox* ComboBox_month;
    vcl::TLabel* LabelFFnd;
    vcl::TLabel* LabelTitle;
    vcl::TCheckBox* CheckBoxPZ;
    vcl::TPageControl* PageControl1;
    vcl::TTabSheet* TabSheetGzze;
    common::TTHStringGrid* THStringGridGzze;
    std::vector<vcl::TTabSheet*> AccrualPages;       // index 0 unused
    std::vector<common::TTHStringGrid*> AccrualGrids;  // index 0 unused
    int AccrualCount = 0;
    common::TFormPrint* FormPrintZB;
    common::TExpandPrint2* ExpandPrintZB;

    vcl::TSpeedItem& SpeedItem(const std::string& name) const;
    vcl::TMenuItem& MenuItem(const std::string& name) const;

    void FormShow();
    void ComboBox_monthChange();
    void FillWageTotalGrid();
    void CreateAccrualPages();
    void FillAccrualGrids();
    // Writes every page into GZ_Gzft (with "(工资)费用分摊_编辑" only).
    void SaveGrids();
    bool HasAmounts();
    bool CheckAccounts();
    void SpeedItemPZClick();
    // Opens the vouchers just made, still unaudited, in the voucher editor.
    void EditNewVouchers();

private:
    void FillGrid(common::TTHStringGrid& grid, const allocation::TAllocationType& type, bool total);
    void BuildGrid(common::TTHStringGrid& grid, bool total);
    void ApplyRights();
    void EnableVoucher(bool on);
    void PrintPage(bool preview, bool setup);
    std::vector<allocation::TAllocationRow> GridRows(common::TTHStringGrid& grid, bool total, bool validOnly);
    std::vector<common::TTHStringGrid*> ShownGrids(std::vector<std::string>& types);
    void CellEdited(common::TTHStringGrid& grid);
    allocation::TAllocationScope Scope() const;

    std::vector<allocation::TAllocationType> types_;
    bool hasTotal_ = false;
};

// Opens the allocation window with the right "(工资)费用分摊_查阅" (or brings it forward).
void OpenCostAllocation();

}  // namespace paydesk
