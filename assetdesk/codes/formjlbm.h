#pragma once

#include <functional>
#include <memory>
#include <string>

#include "assetdesk/cards/providercarddatabase.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TBitBtn;
class TButton;
class TCheckBox;
class TEdit;
class TGroupBox;
class TLabel;
class TMenuItem;
}  // namespace vcl

namespace common {
class TDBTree;
class TFinder;
class TSMaskEdit;
class TTHBevel;
class TTHDBGrid;
class TTHFilter;
}  // namespace common

namespace assetdesk {

class TCodeListPrint;
class TCodeTreeMenu;

// The company's departments (PUBBMXX) as a code tree under the department code scheme, with
// the staff (PUBZYXX) of the selected department and its sub-departments. A renamed
// department's name is rewritten where the books keep a copy of it (cards, the monthly
// depreciation rows, the payroll tables) in the transaction that renames it, so a failure
// leaves every copy as it was and is reported. Deleting a department deletes its
// sub-departments, their staff and their depreciation accounts in one transaction.
class TFormJLBM : public vcl::TForm {
public:
    static constexpr const char* Caption = "部门设置";
    enum class TMode { Browse, Add, Modify };

    explicit TFormJLBM(vcl::TComponent* owner);
    ~TFormJLBM() override;
    // The one open department window, or nullptr.
    static TFormJLBM* Instance();

    common::TDBTree* DBTreeBMXX = nullptr;
    vcl::TLabel* LabelBMFJ = nullptr;
    vcl::TGroupBox* GroupBoxBMXX = nullptr;
    vcl::TEdit* EditBMDM = nullptr;
    vcl::TEdit* EditBMMC = nullptr;
    common::TSMaskEdit* SMaskEditFZR = nullptr;
    vcl::TEdit* EditDHHM = nullptr;
    common::TTHBevel* THBevelSY = nullptr;
    vcl::TCheckBox* CheckBoxDJ = nullptr;
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;
    common::TTHDBGrid* THDBGridZYXX = nullptr;
    vcl::TButton* SpeedItemAdd = nullptr;
    vcl::TButton* SpeedItemDelete = nullptr;
    vcl::TButton* SpeedItemRefresh = nullptr;
    vcl::TButton* SpeedItemExit = nullptr;
    vcl::TButton* SpeedItemPreview = nullptr;
    vcl::TButton* SpeedItemPrint = nullptr;
    vcl::TButton* SpeedItemFind = nullptr;
    vcl::TButton* SpeedItemFilter = nullptr;
    vcl::TButton* SpeedItemRestore = nullptr;
    common::TTHFilter* THFilterZYXX = nullptr;
    common::TFinder* FinderZYXX = nullptr;
    TCodeTreeMenu* PopupMenuTree = nullptr;
    vcl::TMenuItem* NAddDept = nullptr;
    vcl::TMenuItem* NModifyDept = nullptr;
    vcl::TMenuItem* NDeleteDept = nullptr;
    vcl::TMenuItem* NScheme = nullptr;

    TMode Mode() const { return mode_; }
    // The departments or the staff could not be read when the window opened.
    bool OpenFailed() const { return openFailed_; }
    bool Pending() const { return pending_; }

    void AddClick();
    void ModifyClick();
    void DeleteClick();
    // OK of the entry: the checks, then the write; false when the entry stays open.
    bool OkClick();
    void CancelClick();
    void RefreshClick();
    // Finds a staff member of the list by code or name.
    void FindClick();
    // Narrows the staff list by the filter's condition; Restore shows the whole list again.
    void FilterClick();
    void RestoreClick();
    void SchemeClick();
    void StaffAddClick();
    void StaffModifyClick();
    void StaffDeleteClick();
    // The staff list as shown ("职员信息表"), from the tool bar at once, from the menu after
    // the print set-up; the departments' list ("部门信息表") always after it.
    void PrintStaff(bool preview, bool withSetup);
    void PrintDepartments(bool preview);
    TCodeListPrint& StaffPrint() { return *staffPrint_; }
    TCodeListPrint& DepartmentPrint() { return *deptPrint_; }
    void TreeClick();
    // Selects the node of a code (the root for an empty code) as a click on it does.
    void ClickCode(const std::string& code);
    // The responsible person's staff code held with the box, and the name shown for it.
    void SetResponsible(const std::string& staffCode);
    // The staff list picker of the company; a chosen person becomes the responsible one, a
    // cancel leaves the box.
    void ResponsibleButtonClick();
    const std::string& Responsible() const { return responsible_; }

    // What the staff editor works on: the staff rows shown, the select they come from
    // (all staff of the company), the department rows, the selected department's code
    // (empty for the root) and whether a department code is one of the company's.
    data::TClientDataSet& Staff() { return staff_; }
    std::string StaffSelect() const;
    data::TClientDataSet& Departments() { return departments_; }
    std::string SelectedDepartment() const;
    bool DepartmentExists(const std::string& code);
    // Reads the staff again: the selected department's and its sub-departments', or all.
    void ReloadStaff();

private:
    void Build();
    void BuildEntry();
    void BuildMenu();
    std::string StaffListing() const;
    void ReloadDepartments(const std::string& code);
    void ShowDepartment();
    void EnterEntry(TMode mode);
    void LeaveEntry();
    void EntryChanged(vcl::TControl* box);
    void UpdateStaffCommands();
    bool CheckEntry(const std::string& code, const std::string& name);
    // The channel of the lookups.
    TProviderCardDatabase Lookups();
    // Whether the lookup finds a row; a failed lookup shows "打开数据表出错，请重试。" and counts
    // as found.
    bool Found(const std::function<bool(ICardDatabase&)>& lookup);
    bool WriteDepartment(const std::string& code, const std::string& name);
    bool RenameTriggerPresent();
    // Moves the staff rows to the first whose column holds the value (or begins with it).
    bool FindStaff(const std::string& field, const std::string& value, bool prefix);
    void CloseQuery(bool& canClose);
    bool CanEditDepartments() const;
    bool CanEditStaff() const;

    data::TClientDataSet departments_;
    data::TClientDataSet staff_;
    data::TClientDataSet save_;
    data::TDataSource treeSource_;
    data::TDataSource staffSource_;
    std::unique_ptr<TCodeListPrint> staffPrint_;
    std::unique_ptr<TCodeListPrint> deptPrint_;
    TMode mode_ = TMode::Browse;
    bool pending_ = false;
    bool filling_ = false;
    std::string oldName_;
    std::string responsible_;
    std::string state_ = "0";
    int logRow_ = 0;
    bool savedGridFormat_ = true;
    bool openFailed_ = false;
};

void OpenDepartments();

}  // namespace assetdesk
