#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/controls/smaskedit.h"
#include "common/desk/deskhost.h"
#include "common/rights/functiontree.h"
#include "common/rights/operatorstore.h"
#include "common/rights/rightflags.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/strutils.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/listview.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/treeview.h"

namespace common {

inline constexpr const char* OperatorManagerCaption = "操作员管理";

// "操作员管理": the work groups and operators of the account set as a tree, their names and
// passwords, the function rights of the groups (copied to every member) and the data rights
// of the operators. The window never reads a password or its hash: a typed password is hashed
// and stored, and the logins compare against the hash.
class TFormCZYGL : public vcl::TForm {
public:
    TFormCZYGL(vcl::TComponent* owner, const TDeskHost& host);
    ~TFormCZYGL() override;

    // The group tree and its pop-up menu.
    vcl::TTreeView* TreeViewCZY = nullptr;
    vcl::TPopupMenu* PopupMenuCZY = nullptr;
    vcl::TMenuItem* NAddGroup = nullptr;        // 增加组(&I)
    vcl::TMenuItem* NDeleteGroup = nullptr;     // 删除组(&E)
    vcl::TMenuItem* NRenameGroup = nullptr;     // 组更名(&L)
    vcl::TMenuItem* NAddOperator = nullptr;     // 增加操作员(&A)
    vcl::TMenuItem* NDeleteOperator = nullptr;  // 删除操作员(&D)
    vcl::TMenuItem* NChangeGroup = nullptr;     // 变更组(&E)
    vcl::TMenuItem* NGrant = nullptr;           // 授权(&K)
    vcl::TMenuItem* NRefresh = nullptr;         // 刷新(&R)

    vcl::TPageControl* PageControlCZY = nullptr;
    vcl::TTabSheet* TabSheetCZY = nullptr;
    vcl::TTabSheet* TabSheetGNQX = nullptr;
    vcl::TTabSheet* TabSheetSJQX = nullptr;
    vcl::TTabSheet* TabSheetSHQX = nullptr;
    vcl::TBitBtn* BitBtnClose = nullptr;
    vcl::TBitBtn* BitBtnHelp = nullptr;

    // Page " 操作员/工作组信息 ".
    vcl::TGroupBox* GroupBoxGroup = nullptr;
    TSMaskEdit* EditGroupName = nullptr;
    vcl::TMemo* MemoGroupScript = nullptr;
    vcl::TGroupBox* GroupBoxOperator = nullptr;
    vcl::TEdit* EditName = nullptr;
    vcl::TEdit* EditPassword = nullptr;
    vcl::TEdit* EditRePassword = nullptr;
    vcl::TBitBtn* BitBtnAdd = nullptr;
    vcl::TBitBtn* BitBtnDelete = nullptr;
    vcl::TBitBtn* BitBtnOk = nullptr;
    vcl::TBitBtn* BitBtnCancel = nullptr;

    // Page " 功能权限 ".
    vcl::TTreeView* TreeViewGNQX = nullptr;
    vcl::TBitBtn* BitBtnGrant = nullptr;    // 授权(&E)
    vcl::TBitBtn* BitBtnAgree = nullptr;    // 同意(&A)
    vcl::TBitBtn* BitBtnRestore = nullptr;  // 恢复(&R)
    vcl::TSpeedButton* SpeedButtonAllow = nullptr;
    vcl::TSpeedButton* SpeedButtonForbid = nullptr;
    vcl::TPanel* PanelLegend = nullptr;

    // Page " 数据权限 ".
    vcl::TComboBox* ComboBoxKind = nullptr;
    vcl::TListView* ListViewDM = nullptr;
    vcl::TRadioGroup* RadioGroupDirection = nullptr;
    vcl::TBitBtn* BitBtnDataAdd = nullptr;
    vcl::TBitBtn* BitBtnDataDelete = nullptr;
    vcl::TBitBtn* BitBtnDataOk = nullptr;
    vcl::TBitBtn* BitBtnDataCancel = nullptr;

    const std::vector<TUserRow>& Users() const { return users_; }
    // The tree node of a user, or nullptr.
    vcl::TTreeNode* NodeOf(const std::string& name) const;
    // Clicks a node of the group tree.
    void SelectNode(vcl::TTreeNode* node);
    // Runs a command of the pop-up menu as the user does: opens the menu on the selected node
    // (which recomputes its items) and chooses the item when it is enabled.
    void ChooseMenuItem(vcl::TMenuItem* item);
    // The state of a function-tree node by its text.
    TFunctionState FunctionState(const std::string& text) const;
    vcl::TTreeNode* FunctionNode(const std::string& text) const;
    // A double click on a node of the function tree.
    void FunctionNodeDblClick(vcl::TTreeNode* node);

private:
    enum class TMode { Rest, NewOperator, NewGroup, RenameGroup, ChangeGroup, EditOperator };

    void BuildLayout();
    void BuildOperatorPage();
    void BuildFunctionPage();
    void BuildDataPage();
    void BuildPopupMenu();

    // The tree.
    void LoadUsers();
    void BuildTree();
    const TUserRow* SelectedUser() const;
    const TUserRow* UserOf(int id) const;
    vcl::TTreeNode* NodeOfID(int id) const;
    void NodeSelected();
    void UpdatePictures();
    bool SameGroupAsOperator(int groupID) const;
    bool IsOperatorsGroup(int groupID) const;
    bool ManagesOperator(int operatorID) const;
    void PopupMenuOpening();
    void RefreshClick();

    // The operator page.
    void SetMode(TMode mode);
    void FieldChanged();
    void EnableBoxes(bool groupBox, bool operatorBox);
    void AddOperatorClick();
    void AddGroupClick();
    void RenameGroupClick();
    void ChangeGroupClick();
    void DeleteOperatorClick();
    void DeleteGroupClick();
    void PickGroup();
    // OK of the mode under way; false when the input was refused (the mode stays).
    bool OkClick();
    void CancelClick();
    bool SaveNewOperator();
    bool SaveOperator();
    bool SaveNewGroup();
    bool SaveRenamedGroup();
    bool SaveChangedGroup();
    bool NameExists(const std::string& name) const;
    void SaveFailed(const std::exception& e);
    const char* Text(const char* fixedAssets, const char* payroll) const;

    // The function page.
    void BuildFunctionTree();
    void LoadFunctionRights(int user);
    void MarkFunctionBranch(TFunctionState state, vcl::TTreeNode* node);
    void RecomputeAncestors(vcl::TTreeNode* node);
    bool MayEditFunctions();
    void GrantClick();
    void EndFunctionEdit();
    void MarkClick(TFunctionState state);
    bool ParentHoldsBranch(vcl::TTreeNode* node) const;
    bool AgreeClick();
    void RestoreClick();
    void CollectMembers(vcl::TTreeNode* node, std::vector<int>& members) const;

    // The data page.
    struct TDataKind {
        const char* Caption;
        char Letter;
        const char* Table;
        const char* CodeColumn;
        const char* NameColumn;
        bool ByWageCategory;
        const char* Picker;
    };
    struct TDataRow {
        char Kind;
        std::string Code;
        std::string Name;
    };
    const TDataKind& CurrentKind() const;
    void ReadDataRights(bool force);
    void ShowDataRights();
    bool MayEditData();
    void DataAddClick();
    void DataDeleteClick();
    bool DataOkClick();
    void DataCancelClick();
    void DataChanged();

    // Pending changes before a close or a page change; false when the window is to stay.
    bool ConfirmPendingChanges(bool closing);
    bool PendingChanges() const;

    // What the selection allows, by the rules of the selected row.
    struct TAllowed {
        bool Grant = false, AddOperator = false, AddGroup = false, RenameGroup = false,
             DeleteGroup = false, DeleteOperator = false, ChangeGroup = false, GroupFields = false,
             OperatorFields = false, PasswordFields = false, Data = false;
    };

    TDeskHost host_;
    TOperatorStore store_;
    TAllowed allowed_;
    int logRow_ = 0;
    int operatorGroupID_ = -1;
    std::vector<TUserRow> users_;
    std::map<std::string, int> functionIds_;  // GL_GN.GnScript -> GnID
    TMode mode_ = TMode::Rest;
    bool fromPopup_ = false;
    int selectedID_ = -1;
    int parentID_ = -1;
    int pickedGroupID_ = -1;
    bool functionEditing_ = false;
    std::map<vcl::TTreeNode*, TFunctionState> states_;
    int dataUser_ = -2;  // the user whose data rights were read last
    std::vector<TDataRow> dataRows_;
    std::vector<TDataRow> shownRows_;  // the kind's rows as the list shows them
    std::string dataKzQx_;
    bool showingData_ = false;  // the list is being drawn: the direction set is no change
    std::vector<TDataKind> kinds_;
};

// The menu command: refuses without the operator-management right, brings an open window
// forward, or opens the window.
void OpenOperatorManager();

}  // namespace common
