#pragma once

#include <string>

#include "common/controls/dbtree.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/listview.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "部门工资项目设置": the company's departments as a tree and, for the chosen one, the
// category's items in "待选工资项目" and "已选工资项目". The moves stay in the window until
// saved; a save replaces the department's items in one transaction. An MDI child, freed when
// it closes; without the edit right the moves are off.
class TFormDWGZXMSZ : public vcl::TForm {
public:
    explicit TFormDWGZXMSZ(vcl::TComponent* owner, bool editable);

    vcl::TLabel* RxLabelTitle = nullptr;
    common::TDBTree* DBTreeBMXX = nullptr;
    vcl::TListView* ListViewAvailable = nullptr;
    vcl::TListView* ListViewChosen = nullptr;
    vcl::TButton* ButtonAll = nullptr;    // ">>"
    vcl::TButton* ButtonOne = nullptr;    // ">"
    vcl::TButton* ButtonBack = nullptr;   // "<"
    vcl::TButton* ButtonNone = nullptr;   // "<<"
    vcl::TButton* ButtonOK = nullptr;
    vcl::TButton* ButtonCancel = nullptr;
    vcl::TButton* ButtonClose = nullptr;
    data::TClientDataSet ClientDataSetBMXX;

    const std::string& Department() const { return department_; }
    bool Changed() const { return changed_; }
    // Reads the departments and the items again, leaving out the chosen ones.
    void Activate();
    // Moves the selected (or all) items of one list to the end of the other.
    void Move(bool toChosen, bool all);
    // Replaces the department's items by the chosen list; false after the message.
    bool Save();
    void LoadLists();

private:
    void DepartmentChanging(bool& allow);
    void DepartmentChanged();
    void MarkChanged(bool on);
    bool AskToSave();
    void FillAvailable(bool excludeChosen);

    bool editable_;
    bool changed_ = false;
    std::string department_;
    data::TDataSource source_;
};

// With the right to edit or view the settings: the open window brought forward, or a new one.
void RegisterDepartmentItemOpener();

}  // namespace paydesk
