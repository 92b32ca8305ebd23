#pragma once

#include <string>

#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TBitBtn;
class TCheckBox;
class TEdit;
class TGroupBox;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPopupMenu;
class TSpeedBar;
class TSpeedItem;
}  // namespace vcl

namespace common {
class TDBTree;
class TExpandPrint2;
class TFinder;
class TFormPrint;
class TSMaskEdit;
class TTHBevel;
class TTHDBGrid;
class TTHFilter;
}  // namespace common

namespace paydesk {

// "部门设置": the company's departments (PUBBMXX, shared with the ledger and the fixed-asset
// books) as a tree under the department code scheme, and the payroll employees (GZ_ZYXX, all
// categories of the company) narrowed to the selected department and those below it, with the
// head counts of the current category. Departments are added, renamed (the name follows into
// the payroll rows) and deleted with their sub-departments and staff rows while neither an
// employee record nor another module's in-use mark holds them; the pay of a department's
// employees in the current category is stopped or resumed; employees are edited through the
// employee editor and moved in a batch; staff rows are copied between the ledger and payroll
// within the company. Writes that belong together run in one transaction. Closing brings the
// open pay run of the current category into line with the employee records. An MDI child.
class TFormJLBM : public vcl::TForm {
public:
    enum TMode { mdNone, mdAdd, mdModify };

    explicit TFormJLBM(vcl::TComponent* owner);

    vcl::TSpeedBar* SpeedBarBM;
    vcl::TMainMenu* MainMenuBMSZ;
    vcl::TPopupMenu* PopupMenuBMXX;
    vcl::TPopupMenu* PopupMenuZYXX;
    common::TDBTree* DBTreeBMXX;
    vcl::TLabel* LabelBMFJ;
    vcl::TGroupBox* GroupBoxBMXX;
    vcl::TEdit* EditBMDM;
    vcl::TEdit* EditBMMC;
    common::TSMaskEdit* SMaskEditFZR;
    vcl::TEdit* EditDHHM;
    vcl::TCheckBox* CheckBoxDJ;
    common::TTHBevel* THBevelSY;
    vcl::TCheckBox* CheckBoxGZTF;
    vcl::TBitBtn* BitBtnOk;
    vcl::TBitBtn* BitBtnCancel;
    common::TTHDBGrid* THDBGridZYXX;
    vcl::TLabel* LabelTFRS;
    vcl::TLabel* LabelBMRS;
    vcl::TLabel* LabelFFRS;
    vcl::TCheckBox* CheckBoxShowTF;
    common::TFinder* FinderZYXX;
    common::TTHFilter* THFilterZYXX;
    common::TFormPrint* FormPrintZYXX;
    common::TFormPrint* FormPrintBMXX;
    common::TTHDBGrid* DBGridPrintBM;
    common::TExpandPrint2* ExpandPrint21;  // the employee list
    common::TExpandPrint2* ExpandPrint22;  // the department list
    data::TClientDataSet ClientDataSetPrintBM;
    data::TClientDataSet ClientDataSetBMXX;
    data::TClientDataSet ClientDataSetGZZYXX;

    vcl::TSpeedItem& SpeedItem(const std::string& name) const;
    vcl::TMenuItem& MenuItem(const std::string& name) const;
    TMode Mode() const { return mode_; }
    bool Loaded() const { return loaded_; }
    // The code the person field holds (it shows the name).
    const std::string& ResponsiblePerson() const { return responsible_; }
    void SetResponsiblePerson(const std::string& code);

    void DBTreeBMXXChange();
    void AddDepartmentClick();
    void ModifyDepartmentClick();
    void DeleteDepartmentClick();
    void BitBtnOkClick();
    void BitBtnCancelClick();
    void DepartmentPayClick(bool stop);
    void AddEmployeeClick();
    void ModifyEmployeeClick();
    void DeleteEmployeeClick();
    void BatchTransferClick();
    void SpeedItemRefreshClick();
    void CopyStaffIntoPayroll();
    void CopyPayrollIntoStaff();
    // Reads the employee list again, keeping its filter.
    bool ReloadEmployees() { return LoadEmployees(); }
    // After the employee editor closes: modify and delete follow the list's rows.
    void UpdateEmployeeCommands();
    // The department print list: code, name, telephone, state, responsible person and head
    // count of the company's staff in the department and those below it.
    bool LoadDepartmentPrintList();
    // The name of a code of the company in the department, employee-type, category or bank
    // table (picker kinds "slBM", "slZYLB", "slGZLB", "slYH"); empty when absent.
    static std::string CodeTableName(const std::string& code, const std::string& kind);

private:
    void BuildCommands();
    void BuildDepartmentGroup();
    void BuildEmployeeList();
    bool LoadDepartments();
    bool LoadEmployees();
    void ShowCounts(const std::string& code);
    void ShowDepartment(const std::string& code);
    void ClearDepartmentFields();
    void BeginDepartmentEdit();
    void EndDepartmentEdit();
    bool SaveDepartment();
    bool CheckDepartmentCode(const std::string& code, int mode);
    bool DepartmentExists(const std::string& code);
    void SyncDepartmentStopPay(int mode);
    void SetEmployeeCommands(bool on);
    void SetDepartmentCommands(bool on);
    std::string SelectedCode() const;
    void FormCloseQuery(bool& canClose);
    void FormClose();
    void PrintEmployees(bool preview);
    void PrintDepartments(bool preview);

    TMode mode_ = mdNone;
    bool changed_ = false;
    bool loaded_ = false;
    bool filling_ = false;
    std::string startName_;
    std::string responsible_;
    bool stopPayShown_ = false;
    bool stopPayStart_ = false;
    int logNumber_ = -1;
    data::TDataSource departments_;
    data::TDataSource employees_;
    data::TDataSource printList_;
};

// Registers OpenDepartmentsAndEmployees: with a right to the departments or the employees it
// brings the open window forward or creates it.
void RegisterDepartmentOpener();

}  // namespace paydesk
