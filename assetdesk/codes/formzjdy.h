#pragma once

#include <string>

#include "common/print/engine/formprint.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/grids.h"
#include "platform/vcl/listview.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

// The company's depreciation methods (FA_ZJFF): the six system methods, made sure of by name
// whenever the list is loaded, and the methods operators define over the depreciation items
// with the formula editor. Formulas are shown in words. System methods and methods that a
// category or a card uses are not deleted.
class TFormZJDY : public vcl::TForm {
public:
    static constexpr const char* Caption = "折旧方法设置";
    explicit TFormZJDY(vcl::TComponent* owner);
    ~TFormZJDY() override;

    vcl::TButton* SpeedItemPreview = nullptr;
    vcl::TButton* SpeedItemPrint = nullptr;
    vcl::TButton* SpeedItemAdd = nullptr;
    vcl::TButton* SpeedItemDelete = nullptr;
    vcl::TButton* SpeedItemModify = nullptr;
    vcl::TButton* SpeedItemhelp = nullptr;
    vcl::TButton* SpeedItemExit = nullptr;
    // The list's pop-up menu: add, delete, modify, enabled with the tool bar's.
    vcl::TPopupMenu* PopupMenuLB = nullptr;
    vcl::TMenuItem* PopupAdd = nullptr;
    vcl::TMenuItem* PopupDelete = nullptr;
    vcl::TMenuItem* PopupModify = nullptr;
    vcl::TListView* ListViewLB = nullptr;
    vcl::TEdit* EditZJFF = nullptr;
    vcl::TMemo* MemoYZJL = nullptr;
    vcl::TMemo* MemoYZJR = nullptr;
    // Filled only for printing, never shown.
    vcl::TStringGrid* StringGridPrint = nullptr;
    common::TFormPrint* FormPrintZJFF = nullptr;

    void AddClick();
    void ModifyClick();
    void DeleteClick();
    // Selects the list's item of a name and shows its method, as a click on it does.
    void ClickMethod(const std::string& name);

    // Appends every preset whose name the company lacks, saving each at once; a failed save
    // is reported and the next preset tried. Reloads the company's methods at the end.
    void EnsurePresetMethods();
    // The print grid: a heading row and per method its code, name, formulas in words and
    // whether it is a system method; each column 6 pixels per byte of its longest text.
    void FillDepreciationPrintGrid();
    // Fills the grid and runs the print engine into its preview or onto the printer.
    void PrintMethods(bool preview);

private:
    void Reload();
    void FillMethodList();
    void ShowMethod();
    // Locates the company's row of a name, letter case ignored.
    bool LocateName(const std::string& name);
    bool SystemRow() const;
    bool Apply();
    void SetEditCommands(bool on);
    void SetAddCommand(bool on);
    // Whether a category, then a card, of the company uses the method; each found use asks
    // (modify) or refuses (delete). False stops the command.
    bool ConfirmUse(int code);
    bool RefuseUse(int code);

    data::TClientDataSet methods_;
    int logRow_ = 0;
};

// The formula in words, "0" for an empty one.
std::string FormulaInWords(const std::string& formula);

// The opener of the main window's command: the rights, then the one window of the table.
void OpenDepreciationMethods();

}  // namespace assetdesk
