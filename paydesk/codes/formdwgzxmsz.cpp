/*
 * An MDI window for choosing which payroll items a department uses. Picking a department in the
 * tree sets department_ and runs LoadLists, which splits the category's items into an available
 * and a chosen list. Move shifts rows between the lists in memory and sets changed_; Save hands
 * the chosen codes to codes::SaveDepartmentItems. While changed_ is set, switching department or
 * closing the window first asks whether to save. Activate rereads the departments and the
 * available items but leaves the chosen list alone, so pending moves survive a switch to another
 * window and back.
 */
#include "paydesk/codes/formdwgzxmsz.h"

#include <algorithm>
#include <set>

#include "common/desk/deskhost.h"
#include "common/session/datamodulepubvexo.h"
#include "paydesk/codestables/departmentitems.h"
#include "paydesk/codestables/departments.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/wages/payrolldatabase.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/data/fields.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

// The opener finds an already open window by this caption, so the form has to carry exactly this
// text.
constexpr const char* WindowCaption = "部门工资项目设置";
constexpr int EditRight = 33;
constexpr int ViewRight = 34;
// Shown with the department code in front, so for department 01 the message begins with
// "01部门工资项目设置".
constexpr const char* Question = "部门工资项目设置已经改变，要保存吗？";

using base::Trimmed;

data::TCustomRemoteServer* Connection() {
    return TDataModuleClient::Instance().ClientDataSet1.RemoteServer();
}

vcl::TListView* MakeList(vcl::TForm* form, const char* name, int left) {
    auto* list = vcl::Place<vcl::TListView>(form, form, name, left, 30, 220, 330);
    list->SetViewStyle(vcl::vsReport);
    list->SetMultiSelect(true);
    list->SetRowSelect(true);
    for (auto [caption, width] : {std::pair{"代码", 60}, std::pair{"名称", 150}}) {
        vcl::TListColumn* column = list->Columns().Add();
        column->SetCaption(caption);
        column->SetWidth(width);
    }
    return list;
}

// The caption holds the item code and the first subitem its name. FillAvailable and LoadLists
// compare rows by caption and Save turns it back into a number, so it has to stay the plain code.
void AddItem(vcl::TListView& list, const std::string& code, const std::string& name) {
    vcl::TListItem* item = list.Items().Add();
    item->SetCaption(code);
    item->SubItems().Add(name);
}

}  // namespace

TFormDWGZXMSZ::TFormDWGZXMSZ(vcl::TComponent* owner, bool editable)
    : vcl::TForm(owner), editable_(editable) {
    SetName("FormDWGZXMSZ");
    SetCaption(WindowCaption);
    SetFormStyle(vcl::fsMDIChild);
    SetBounds(0, 0, 760, 440);
    common::BindToProvider(ClientDataSetBMXX, Connection(), "ProviderStaticFume");
    // The tree is connected to source_ later, in Activate, once the data set is filled and the
    // code rule is set.
    source_.SetDataSet(&ClientDataSetBMXX);
    RxLabelTitle = vcl::Place<vcl::TLabel>(this, this, "RxLabelTitle", 8, 8, 230, 18, "部门信息");
    DBTreeBMXX = new common::TDBTree(this);
    DBTreeBMXX->SetName("DBTreeBMXX");
    DBTreeBMXX->SetParent(this);
    DBTreeBMXX->SetBounds(8, 30, 230, 330);
    DBTreeBMXX->SetDataField("bmdm");
    DBTreeBMXX->SetFieldCodeName("bmmc");
    DBTreeBMXX->SetRootName("所有部门");
    DBTreeBMXX->OnChanging = [this](vcl::TObject*, vcl::TTreeNode*, bool& allow) {
        DepartmentChanging(allow);
    };
    DBTreeBMXX->OnChange = [this](vcl::TObject*, vcl::TTreeNode*) { DepartmentChanged(); };
    vcl::Place<vcl::TLabel>(this, this, "LabelAvailable", 250, 8, 120, 18, "待选工资项目");
    ListViewAvailable = MakeList(this, "ListViewAvailable", 250);
    vcl::Place<vcl::TLabel>(this, this, "LabelChosen", 530, 8, 120, 18, "已选工资项目");
    ListViewChosen = MakeList(this, "ListViewChosen", 530);
    ButtonAll = vcl::Place<vcl::TButton>(this, this, "ButtonAll", 478, 110, 44, 26, ">>");
    ButtonOne = vcl::Place<vcl::TButton>(this, this, "ButtonOne", 478, 145, 44, 26, ">");
    ButtonBack = vcl::Place<vcl::TButton>(this, this, "ButtonBack", 478, 180, 44, 26, "<");
    ButtonNone = vcl::Place<vcl::TButton>(this, this, "ButtonNone", 478, 215, 44, 26, "<<");
    ButtonAll->OnClick = [this](vcl::TObject*) { Move(true, true); };
    ButtonOne->OnClick = [this](vcl::TObject*) { Move(true, false); };
    ButtonBack->OnClick = [this](vcl::TObject*) { Move(false, false); };
    ButtonNone->OnClick = [this](vcl::TObject*) { Move(false, true); };
    for (vcl::TButton* b : {ButtonAll, ButtonOne, ButtonBack, ButtonNone}) b->SetEnabled(editable_);
    ListViewAvailable->OnDblClick = [this](vcl::TObject*) {
        if (editable_) Move(true, false);
    };
    ListViewChosen->OnDblClick = [this](vcl::TObject*) {
        if (editable_) Move(false, false);
    };
    ButtonOK = vcl::Place<vcl::TButton>(this, this, "ButtonOK", 400, 380, 80, 26, "确定(&O)");
    ButtonCancel = vcl::Place<vcl::TButton>(this, this, "ButtonCancel", 488, 380, 80, 26, "取消(&C)");
    auto* help = vcl::Place<vcl::TButton>(this, this, "ButtonHelp", 576, 380, 80, 26, "帮助(&H)");
    ButtonClose = vcl::Place<vcl::TButton>(this, this, "ButtonClose", 664, 380, 80, 26, "关闭(&X)");
    // After a good save the lists are read back from the database. A refused save skips that, so
    // the operator's moves stay on screen for another try.
    ButtonOK->OnClick = [this](vcl::TObject*) {
        if (Save()) LoadLists();
    };
    ButtonCancel->OnClick = [this](vcl::TObject*) { LoadLists(); };
    help->OnClick = [this](vcl::TObject*) { vcl::Application->HelpContext(HelpContext()); };
    ButtonClose->OnClick = [this](vcl::TObject*) { Close(); };
    // Disables OK and Cancel, so it has to come after both buttons are created.
    MarkChanged(false);
    OnActivate = [this](vcl::TObject*) { Activate(); };
    OnCloseQuery = [this](vcl::TObject*, bool& canClose) {
        if (!changed_) return;
        switch (ShowMessageBox(department_ + Question, pmConfirmation, pbYesNoCancel)) {
            case vcl::mrYes:
                canClose = Save();
                break;
            // With the flag cleared, a further close query doesn't ask again about moves the
            // operator has given up.
            case vcl::mrNo:
                MarkChanged(false);
                break;
            default:
                canClose = false;
        }
    };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        // With the handlers gone, a selection change while the tree is taken apart can't ask to
        // save or load lists into a closing window.
        DBTreeBMXX->OnChanging = nullptr;
        DBTreeBMXX->OnChange = nullptr;
        DBTreeBMXX->SetDataSource(nullptr);
        action = vcl::caFree;
    };
    Activate();
    DoCreate();
}

void TFormDWGZXMSZ::Activate() {
    const TPaySession& s = Session();
    try {
        TDataModuleClient::Select(ClientDataSetBMXX, codes::DepartmentListSelect(s.gvGSDM));
        DBTreeBMXX->SetFieldCodeRule(s.gvBMBMFA);
        auto change = DBTreeBMXX->OnChange;
        auto changing = DBTreeBMXX->OnChanging;
        // Rebuilding and reselecting change the tree's selection. With the handlers attached that
        // could reach DepartmentChanged, whose LoadLists throws away unsaved moves, so they are
        // put aside until the old department is selected again.
        DBTreeBMXX->OnChange = nullptr;
        DBTreeBMXX->OnChanging = nullptr;
        if (!DBTreeBMXX->DataSource()) DBTreeBMXX->SetDataSource(&source_);
        DBTreeBMXX->Rebuild();
        if (vcl::TTreeNode* node = DBTreeBMXX->FindNode(department_))
            DBTreeBMXX->SetSelected(node);
        DBTreeBMXX->OnChange = change;
        DBTreeBMXX->OnChanging = changing;
        // Leaves out what the chosen list shows on screen, not what is stored, so an item just
        // moved there doesn't turn up on both sides.
        FillAvailable(true);
        if (vcl::TTreeNode* root = DBTreeBMXX->Items().GetFirstNode()) root->Expand(false);
    } catch (const base::Exception&) {
        ShowMessageBox("打开数据表出错，请重试。", pmInformation);
        Close();
    }
}

void TFormDWGZXMSZ::FillAvailable(bool excludeChosen) {
    std::set<std::string> chosen;
    if (excludeChosen)
        for (int i = 0; i < ListViewChosen->Items().Count(); ++i)
            chosen.insert(ListViewChosen->Items()[i]->Caption());
    const TPaySession& s = Session();
    wages::TProviderPayrollDatabase db(*Connection(), "ProviderStaticFume", "ProviderDynamicFume");
    // Read before the list is cleared, so a failed read leaves the old rows in place.
    const std::vector<codes::TDepartmentItem> items = codes::CategoryItems(db, s.gvGSDM, s.gvLBDM);
    ListViewAvailable->Items().Clear();
    for (const codes::TDepartmentItem& item : items) {
        const std::string code = std::to_string(item.gzdm);
        if (!chosen.count(code)) AddItem(*ListViewAvailable, code, item.name);
    }
}

// Rebuilds both lists from stored data and drops pending moves. Without a department the chosen
// list ends up empty and the available list shows all the category's items.
void TFormDWGZXMSZ::LoadLists() {
    try {
        FillAvailable(false);
        ListViewChosen->Items().Clear();
        if (!department_.empty()) {
            wages::TProviderPayrollDatabase db(*Connection(), "ProviderStaticFume",
                                               "ProviderDynamicFume");
            const TPaySession& s = Session();
            for (const codes::TDepartmentItem& item :
                 codes::LoadDepartmentItems(db, s.gvGSDM, s.gvLBDM, department_))
                AddItem(*ListViewChosen, std::to_string(item.gzdm), item.name);
        }
        std::set<std::string> chosen;
        for (int i = 0; i < ListViewChosen->Items().Count(); ++i)
            chosen.insert(ListViewChosen->Items()[i]->Caption());
        // Runs from the end because a deletion shifts the rows after it: going forward, removing
        // row 2 would turn row 3 into row 2 and skip it.
        for (int i = ListViewAvailable->Items().Count() - 1; i >= 0; --i)
            if (chosen.count(ListViewAvailable->Items()[i]->Caption()))
                ListViewAvailable->Items().Delete(i);
    } catch (const base::Exception&) {
        // What could be read stays shown.
    }
    MarkChanged(false);
}

void TFormDWGZXMSZ::MarkChanged(bool on) {
    changed_ = on;
    ButtonOK->SetEnabled(on);
    ButtonCancel->SetEnabled(on);
}

// True lets the department change go ahead. Yes does so if Save succeeds; No does so with changed_
// still set, which LoadLists clears once DepartmentChanged runs.
bool TFormDWGZXMSZ::AskToSave() {
    switch (ShowMessageBox(department_ + Question, pmConfirmation, pbYesNoCancel)) {
        case vcl::mrYes:
            return Save();
        case vcl::mrNo:
            return true;
        default:
            return false;
    }
}

void TFormDWGZXMSZ::DepartmentChanging(bool& allow) {
    if (changed_) allow = AskToSave();
}

void TFormDWGZXMSZ::DepartmentChanged() {
    vcl::TTreeNode* node = DBTreeBMXX->Selected();
    // The root at level 0 stands for all departments, so it gives an empty department_, and Move
    // does nothing while that is empty.
    department_ = node && node->Level() > 0 ? common::TDBTree::NodeCode(node) : std::string();
    LoadLists();
    RxLabelTitle->SetCaption(department_ + "部门信息");
}

void TFormDWGZXMSZ::Move(bool toChosen, bool all) {
    if (department_.empty() || !editable_) return;
    vcl::TListView& from = toChosen ? *ListViewAvailable : *ListViewChosen;
    vcl::TListView& to = toChosen ? *ListViewChosen : *ListViewAvailable;
    // Positions are collected before any row moves, since deletions would shift the rows still to
    // be tested.
    std::vector<int> moving;
    for (int i = 0; i < from.Items().Count(); ++i)
        if (all || from.Items()[i]->Selected()) moving.push_back(i);
    if (moving.empty()) return;
    // From the last selected upwards, each to the end of the other list.
    for (auto it = moving.rbegin(); it != moving.rend(); ++it) {
        // With rows 1 and 3 moving, 3 goes first, so its deletion leaves position 1 valid. The
        // other list receives row 3 and then row 1.
        vcl::TListItem* item = from.Items()[*it];
        AddItem(to, item->Caption(), item->SubItems().Count() ? item->SubItems()[0] : "");
        from.Items().Delete(*it);
    }
    // After a single move the selection falls on the row that filled the gap, so repeated clicks
    // walk down the list. Moving the last of five rows, index 4, leaves four, and min(4, 3)
    // selects the new last one.
    if (!all && moving.size() == 1 && from.Items().Count() > 0)
        from.Items()[std::min(moving[0], from.Items().Count() - 1)]->SetSelected(true);
    MarkChanged(true);
}

bool TFormDWGZXMSZ::Save() {
    std::vector<int> chosen;
    // The codes are passed on in the order of the chosen list on screen.
    for (int i = 0; i < ListViewChosen->Items().Count(); ++i)
        chosen.push_back(base::StrToInt(ListViewChosen->Items()[i]->Caption()));
    wages::TProviderPayrollDatabase db(*Connection(), "ProviderStaticFume", "ProviderDynamicFume");
    const TPaySession& s = Session();
    const std::string error =
        codes::SaveDepartmentItems(db, s.gvGSDM, s.gvLBDM, department_, chosen);
    if (!error.empty()) {
        ShowMessageBox(error, pmWarning);
        return false;
    }
    // Reached only after a successful write. After an error changed_ stays set, and false holds
    // back the close or department change that asked for the save.
    MarkChanged(false);
    return true;
}

void RegisterDepartmentItemOpener() {
    RegisterOpener("OpenDepartmentItemSettings", [] {
        if (!HasAnyRight({EditRight, ViewRight}, "对不起，您无权进入该模块！")) return;
        // An open window is brought forward with its pending moves instead of a second one being
        // created.
        if (common::BringChildForward(WindowCaption)) return;
        // A user with just the view right gets the same window with editable_ false. The right is
        // read here once and holds until the window closes.
        auto* form = new TFormDWGZXMSZ(common::ChildOwner(), Session().Right(EditRight));
        form->Show();
    });
}

}  // namespace paydesk
