#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/controls/mwcombotree.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/print/engine/formprint.h"
#include "paydesk/wageforms/paneldraw.h"
#include "paydesk/wages/formulatranslation.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"

namespace common {
class TExpandPrint2;
}

namespace paydesk {

// The department and employee-type choice the condition dialog hands the editor: the box
// texts ("code name") and the departments ticked in its tree.
struct TWageEditorChoice {
    std::string departmentText = "所有部门";
    std::vector<std::string> tickedDepartments;
    std::string typeText = "所有职员类别";
};
// Kept for the next editor that opens.
void SetWageEditorChoice(const TWageEditorChoice& choice);

// "职员工资编辑表": the open pay run's wage rows of the company and category, one per
// employee within the choice and the operator's data rights, typed, replaced, edited page by
// page, calculated and saved. The rows' pending changes stay in the client data set until Save,
// a calculation or the page editor applies them; a refusal of the server is shown and the
// changes stay pending. A single MDI child of the main window, freed when it closes.
class TFormGZBJ : public vcl::TForm {
public:
    explicit TFormGZBJ(vcl::TComponent* owner);
    ~TFormGZBJ() override;

    TPanelDraw* PanelDrawGZBJ = nullptr;
    vcl::TLabel* LabelTitle = nullptr;
    vcl::TLabel* LabelCount = nullptr;
    common::TmwComboTree* ComboBoxGZBJBM = nullptr;
    common::TmwComboTree* ComboBoxGZBJZYLB = nullptr;
    vcl::TSpeedBar* SpeedBar1 = nullptr;
    vcl::TMainMenu* MainMenu1 = nullptr;
    vcl::TPopupMenu* PopupMenu1 = nullptr;
    common::TTHDBGrid* THDBGridGZBJ = nullptr;
    common::TTHFilter* THFilterGZBJ = nullptr;
    common::TFormPrint* FormPrint1 = nullptr;
    common::TExpandPrint2* ExpandPrint21 = nullptr;  // 数据输出: the grid's export
    data::TClientDataSet ClientDataSetGZBJ;

    vcl::TSpeedItem& SpeedItem(const std::string& name) const;
    vcl::TMenuItem& MenuItem(const std::string& name) const;

    // The category's items the operator may see (and those below 12), by item number.
    const std::vector<wages::TWageItem>& Items() const { return items_; }
    // The item names the replacement dialog offers as targets and as conditions.
    const std::vector<std::string>& ReplaceableItems() const { return replaceable_; }
    const std::vector<std::string>& AllItemNames() const { return allNames_; }
    const std::vector<int>& RunsToTax() const { return runsToTax_; }
    void SetRunsToTax(std::vector<int> runs) { runsToTax_ = std::move(runs); }
    bool Saved() const { return saved_; }
    // Whether a column is one of the run's fixed columns, never typed nor replaced.
    static bool IsFixedColumn(const std::string& column);

    // The commands.
    bool Save();
    void Calculate();
    void UndoRounding();
    void Replace();
    void PageEdit();
    void Modify();
    void Find();
    void Order();
    void FilterRows();
    void RestoreRows();
    void Refresh();
    void PrintRows(bool preview);
    // Grid editing off and the focus on the employee-type box.
    void EditingOff();
    // The rows read again within the boxes' choice; the count label follows.
    void LoadRows();
    void UpdateCount();

private:
    void BuildCommands();
    void BuildBoxes(const TWageEditorChoice& choice);
    void BuildColumns();
    // The columns' widths by their items' kinds, once the window is made.
    void ApplyColumnWidths();
    // With "IsGZBJShowZeo": a number cell drawn as its number, zero included.
    void DrawNumberCell(const vcl::TRect& rect, common::TColumn& column);
    void ApplyStoredOrder();
    // Asks whether to go on with unsaved edits; false stops the command.
    bool SaveCheck();
    // The operator's right, or the refusal shown.
    bool Allowed(int right, const std::string& refusal);
    void FormCloseQuery(bool& canClose);
    wages::TWageSession WageSession() const;
    std::string RowRightsCondition() const;
    std::string ItemRightsCondition() const;

    std::vector<wages::TWageItem> items_;
    std::vector<std::string> replaceable_;
    std::vector<std::string> allNames_;
    std::vector<std::string> ticked_;
    std::vector<int> runsToTax_;
    bool saved_ = true;
    int logNumber_ = -1;
    data::TDataSource source_;
    data::TClientDataSet departments_;
    data::TClientDataSet types_;
};

// Shows the single editor: the open one brought to the front, or a new one made behind the
// wait box.
void OpenWageDataEditor();

// Registers OpenWageDataEditor (the condition dialog of the wage data runs it) and
// OpenCalculationRules.
void RegisterWageFormOpeners();

}  // namespace paydesk
