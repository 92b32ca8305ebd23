#pragma once

#include <string>

#include "common/controls/dbtree.h"
#include "common/controls/thbevel.h"
#include "common/print/engine/formprint.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "职员类型设置": the employee types of the current company (GZ_Zylx), hierarchical codes
// under the employee-type scheme (gvLXFJ), shown as a tree. A type is added with its code and
// name, renamed, or deleted with every type below it; a type an employee record has (its code
// or one below it) is in use and can be neither changed nor deleted, and a detail type in use
// takes no subordinate type. The detail mark (lxmx) of every type follows the codes after each
// change. Every statement reads or writes the company's rows only, its values quoted. An MDI
// child of the main window, freed when it closes.
class TFormJLZGLX : public vcl::TForm {
public:
    enum TMode { mdBrowse, mdAdd, mdModify };

    explicit TFormJLZGLX(vcl::TComponent* owner);

    vcl::TSpeedBar* SpeedBar1;
    vcl::TMainMenu* MainMenu1;
    vcl::TPopupMenu* PopupMenu1;
    vcl::TLabel* LabelScheme;
    common::TDBTree* DBTreeZYLXDY;
    vcl::TEdit* EditLXDM;
    vcl::TEdit* EditLXMC;
    common::TTHBevel* THBevelSY;
    common::TFormPrint* FormPrint1;
    data::TClientDataSet ClientDataSetZYXXDY;

    vcl::TSpeedItem& SpeedItem(const std::string& name) const;
    vcl::TMenuItem& MenuItem(const std::string& name) const;
    TMode Mode() const { return mode_; }

    void SpeedItemAddClick();
    void SpeedItemModifyClick();
    void SpeedItemDeleteClick();
    void SpeedItemSaveClick();
    void SpeedItemCancelClick();
    // Shows the selected node's type in the boxes and whether it is in use.
    void DBTreeZYLXDYClick();
    void PrintList(bool preview);
    // Whether an employee record of the company has the type or one below it; true also
    // when it cannot be told.
    bool IsTypeUsed(const std::string& code);

private:
    void BuildCommands();
    void FormCloseQuery(bool& canClose);
    void Reopen(const std::string& code);
    std::string SelectedCode() const;
    void SetCommands();
    bool Save();
    bool CheckEntry(const std::string& code, const std::string& name);
    // Sets lxmx of every type of the company from the codes as they stand.

    TMode mode_ = mdBrowse;
    std::string oldName_;
    int logNumber_ = -1;
    data::TDataSource source_;
    data::TClientDataSet ClientDataSetPrint;
    data::TDataSource printSource_;
};

// Registers OpenEmployeeTypes: with the right to edit or view the types it brings the open
// window forward or creates it.
void RegisterEmployeeTypeOpener();

}  // namespace paydesk
