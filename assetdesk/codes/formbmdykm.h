#pragma once

#include <memory>
#include <string>

#include "assetdesk/codes/codelistprint.h"
#include "assetdesk/codes/codetreemenu.h"
#include "assetdesk/codes/commandmenuitems.h"
#include "common/controls/dbtree.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

// The depreciation account of each department of the company (FA_BMZJ). Saving a department's
// account hands it to its sub-departments that have none and to the cards of the subtree that
// carry no account or the department's previous one, marks the subtree's departments as used,
// and removes the rows left without an account; all of it in one transaction, so that a
// failure leaves the books as they were.
class TFormBMDYKM : public vcl::TForm {
public:
    static constexpr const char* Caption = "部门对应折旧科目设置";
    explicit TFormBMDYKM(vcl::TComponent* owner);
    ~TFormBMDYKM() override;

    common::TDBTree* DBTreeBMXX = nullptr;
    vcl::TLabel* LabelRule = nullptr;
    vcl::TEdit* EditBMDM = nullptr;
    vcl::TEdit* EditBMMC = nullptr;
    vcl::TComboEdit* ComboEditZJKM = nullptr;
    vcl::TButton* SpeedItemModify = nullptr;
    vcl::TButton* SpeedItemSave = nullptr;
    vcl::TButton* SpeedItemQX = nullptr;
    vcl::TButton* SpeedItemExit = nullptr;
    vcl::TButton* SpeedItemPreview = nullptr;
    vcl::TButton* SpeedItemPrint = nullptr;
    TCodeTreeMenu* PopupMenuMain = nullptr;
    vcl::TMenuItem* NModifyAccount = nullptr;
    vcl::TMenuItem* NCancelAccount = nullptr;

    bool Modified() const { return modified_; }
    void ModifyClick();
    // The account picker on the company's accounts in use without sub-accounts; a chosen
    // account replaces the box's text with its code and name, a cancel leaves it.
    void AccountButtonClick();
    void SaveClick();
    void CancelClick();
    void TreeClick();
    // The list of departments with their accounts: previewed or printed at once from the
    // tool bar, after the print set-up from the menu.
    void PrintList(bool preview, bool withSetup);
    TCodeListPrint& ListPrint() { return *print_; }
    // Selects the node of a code (the root for an empty code) as a click on it does.
    void ClickCode(const std::string& code);

private:
    void Reload(const std::string& code);
    void SetModifying(bool on);
    void ShowDepartment();
    void TreeChanging(vcl::TTreeNode* node, bool& allow);
    void CloseQuery(bool& canClose);
    // The statements of a save, in one transaction; "存盘失败，请重试!" when the server
    // refused them, which leaves the books as they were.
    void WriteAccount(const std::string& dept, const std::string& account,
                      const std::string& deptState);
    bool CanEdit() const;

    data::TClientDataSet departments_;
    data::TClientDataSet accounts_;
    data::TClientDataSet save_;
    data::TDataSource source_;
    std::unique_ptr<TCodeListPrint> print_;
    TCommandMenuItems menuItems_{this};
    bool modified_ = false;
    std::string previous_;
    int logRow_ = 0;
};

// The use state a department gets from its loaded one when its account is saved: with an
// account '0' and '1' become '1', '2' and '3' become '3'; without one '0' and '1' become '0',
// '2' and '3' become '2'. Empty for any other state.
std::string DepartmentStateAfterSave(const std::string& loaded, bool withAccount);

void OpenDeptDepreciationAccounts();

}  // namespace assetdesk
