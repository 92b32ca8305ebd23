#pragma once

#include <memory>
#include <string>
#include <vector>

#include "assetdesk/codes/codelistprint.h"
#include "assetdesk/codes/codetreemenu.h"
#include "assetdesk/codes/commandmenuitems.h"
#include "common/controls/dbtree.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

// The texts and names that tell one code-table window from another.
struct TCodeTableTexts {
    std::string Caption;         // also the print title
    std::string LogText;         // the operation-log row's text
    std::string Table;           // FA_SYZK ...
    std::string CodeField;       // zkdm ...
    std::string NameField;       // zkmc ...
    std::string RootName;        // the tree's root caption
    std::string RuleLabel;       // shown above the tree, followed by the rule
    std::string SelectToModify;  // no node selected on Modify
    std::string SelectToDelete;  // no node selected on Delete
    std::string ConfirmDelete;   // %s: the node's whole text
    std::string AskCancelEdit;   // a click while an entry is pending
    std::string AskSave;         // %s: the code; a selection change while an entry is pending
    int EditRight = 0;
    int ViewRight = 0;
    // The commands' names in the menus: 执行's items ("增加" + MenuNoun + "(&A)" ...), the
    // pop-up's add, delete and modify items (PopupNoun) and its save item; the exit hint.
    std::string MenuNoun;
    std::string PopupNoun;
    std::string PopupSave;
    std::string ExitHint;
    // The print-out: orientation, rows a page and columns of the listing.
    vcl::TPrinterOrientation PrintOrientation = vcl::poPortrait;
    int PrintRows = 38;
    std::vector<TListColumn> PrintColumns;
};

// A preset row of a table with system rows (zdy '0'): its code, name and further columns.
struct TPresetRow {
    std::string Code;
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Columns;
};

// The window of a hierarchical code table of the company: a code tree on the left, the fields
// of the row last clicked on the right; add, modify, save, cancel and the cascade delete. Every
// statement selects or writes the company's rows only; changes are made in the table's data
// set and written by applying its change log in one server call.
class TCodeTableForm : public vcl::TForm {
public:
    ~TCodeTableForm() override;

    common::TDBTree* Tree = nullptr;
    vcl::TLabel* LabelRule = nullptr;
    vcl::TButton* SpeedItemAdd = nullptr;
    vcl::TButton* SpeedItemModify = nullptr;
    vcl::TButton* SpeedItemSave = nullptr;
    vcl::TButton* SpeedItemQX = nullptr;
    vcl::TButton* SpeedItemDelete = nullptr;
    vcl::TButton* SpeedItemExit = nullptr;
    vcl::TButton* SpeedItemPreview = nullptr;
    vcl::TButton* SpeedItemPrint = nullptr;
    vcl::TMainMenu* MainMenu = nullptr;
    TCodeTreeMenu* PopupMenuTree = nullptr;
    vcl::TEdit* EditCode = nullptr;
    vcl::TEdit* EditName = nullptr;

    data::TClientDataSet& Table() { return table_; }
    bool EntryPending() const { return pending_; }
    bool Adding() const { return adding_; }
    bool CanEdit() const;

    void AddClick();
    void ModifyClick();
    void SaveClick();
    void CancelClick();
    void DeleteClick();
    void TreeClick();
    // The print-out of the listing: previewed or printed at once from the tool bar, after the
    // print set-up from the menu.
    void PrintList(bool preview, bool withSetup);
    TCodeListPrint& ListPrint() { return *print_; }
    // Selects the node of a code (the root for an empty code) as a click on it does.
    void ClickCode(const std::string& code);

    // The next free code below a node of a "1-3" table: below first-level code n one more
    // than the highest code beginning with n, or n followed by "001"; below the root the next
    // single digit, or "1".
    std::string NextChildCode(const std::string& code) const;

protected:
    TCodeTableForm(vcl::TComponent* owner, TCodeTableTexts texts, std::string rule,
                   std::string provider);
    // Opens the table, makes sure of the presets, applies the rights, clicks the root.
    void Start(const std::vector<TPresetRow>& presets, const std::string& presetFailed);

    // The window's own parts: show or clear the current row, enable its boxes, run its save
    // checks (false stops the save; the hook shows its message), write the boxes into the row
    // in edit or insert mode, refuse a delete, and set the commands of a clicked row.
    virtual void ShowRow(bool fill) = 0;
    virtual void EnableEdits(bool on);
    virtual bool CheckEntry() = 0;
    virtual void WriteRow() = 0;
    virtual bool RefuseDelete(const std::string& code);
    virtual void RowCommands(bool userRow);
    // Starts an entry below the selected code; false when the window refuses.
    virtual bool BeginAdd(const std::string& code) = 0;
    virtual bool BeginModify();
    // Whether the current row is one an operator added (zdy not '0'); tables without system
    // rows have only such rows.
    virtual bool UserRow();
    // Whether Add stays on while adding (a second Add starts the entry again).
    virtual bool AddAgainWhileAdding() const { return true; }
    // The listing statement of the print-out.
    virtual std::string PrintListing() const = 0;

    std::string Company() const;
    std::string SelectedCode() const;
    bool LocateCode(const std::string& code);
    // The failed-apply message's kind differs between the windows.
    vcl::TMsgDlgType applyFailedKind_ = vcl::mtInformation;
    const TCodeTableTexts texts_;

private:
    void BuildMenus();
    // Gives each menu item the state of its tool-bar command.
    void UpdateMenus();
    // Applies the change log in one server call; false when the server refused it.
    bool Apply();
    void SetCommandState(int mode);
    // After Add or Modify the focus is in the first box of the record that is open.
    void FocusRecord();
    void LeavePending();
    void Reopen(const std::string& code);
    void TreeChanging(vcl::TTreeNode* node, bool& allow);
    void CloseQuery(bool& canClose);
    void EnsurePresetRows(const std::vector<TPresetRow>& presets, const std::string& failed);

    data::TClientDataSet table_;
    data::TDataSource source_;
    std::unique_ptr<TCodeListPrint> print_;
    TCommandMenuItems menuItems_{this};
    std::string rule_;
    bool pending_ = false;
    bool adding_ = false;
    int logRow_ = 0;
};

// Shows the window of a caption when it is open (restored when minimised) and reports true.
bool BringCodeTableForward(const std::string& caption);
// The refusal when the session holds neither right.
bool HasEditOrViewRight(int editRight, int viewRight, const std::string& refusal);

}  // namespace assetdesk
