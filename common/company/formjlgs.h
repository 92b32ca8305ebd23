#pragma once

#include <string>

#include "common/desk/deskhost.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TButton;
class TLabel;
}  // namespace vcl

namespace common {

class TDBTree;
class TFinder;
class TFormPrint;
class TTHDBGrid;
class TTHFilter;

// The right flags of the company records: define (add, edit, delete) and view.
inline constexpr int CompanyDefineRight = 18;
inline constexpr int CompanyViewRight = 19;

// The company list "公司资料设置": the companies of PubGszl as a tree under the company code
// rule beside a grid of their rows; add and edit through TFormBJGS, find, and the delete of a
// company with everything below it from every table that carries the company code, in one
// transaction.
class TFormJLGS : public vcl::TForm {
public:
    TFormJLGS(vcl::TComponent* owner, const TDeskHost& host);
    ~TFormJLGS() override;

    TDBTree* DBTreeGS = nullptr;
    TTHDBGrid* THDBGridGS = nullptr;
    vcl::TLabel* LabelGSFJ = nullptr;
    vcl::TLabel* LabelCount = nullptr;
    vcl::TButton* SpeedItemPreview = nullptr;
    vcl::TButton* SpeedItemPrint = nullptr;
    vcl::TButton* SpeedItemFind = nullptr;
    vcl::TButton* SpeedItemFilter = nullptr;
    vcl::TButton* SpeedItemRestore = nullptr;
    vcl::TButton* SpeedItemRefresh = nullptr;
    vcl::TButton* SpeedItemAdd = nullptr;
    vcl::TButton* SpeedItemEdit = nullptr;
    vcl::TButton* SpeedItemDelete = nullptr;
    vcl::TButton* SpeedItemExit = nullptr;
    TFinder* FinderGS = nullptr;
    TFormPrint* SprintGS = nullptr;
    TTHFilter* THFilterGS = nullptr;

    data::TClientDataSet& TreeData() { return treeData_; }
    data::TClientDataSet& GridData() { return gridData_; }
    const TDeskHost& Host() const { return host_; }

    // The node's code: its text up to the first blank; empty for the root or no node.
    std::string SelectedCode() const;
    // Selects the node of a code (the root for none) and applies the selection.
    void SelectCode(const std::string& code);
    // Reads both data sets again and selects the code's node.
    void Reload(const std::string& code);

    void TreeSelect();
    void AddClick();
    void EditClick();
    void GridDblClick();
    void DeleteClick();
    void FindClick();
    void RefreshClick();
    // The filter dialog's condition becomes the grid's filter; restore goes back to the tree's.
    void FilterClick();
    void RestoreClick();
    // The grid through SprintGS under the title "公司资料", previewed or printed.
    void PrintList(bool preview);

private:
    void OpenData();
    void SetRowCommands();
    void OpenEditor(bool adding, bool announceFrozen);

    TDeskHost host_;
    data::TClientDataSet treeData_;
    data::TClientDataSet gridData_;
    data::TDataSource treeSource_;
    data::TDataSource gridSource_;
    int logRow_ = 0;
};

// The list's caption; the opener finds an open list by it.
inline constexpr const char* CompanyListCaption = "公司资料设置";

// Shows the open company list (restored when minimised) or creates one; refuses an operator
// without the right to define or view the company records.
void OpenCompanyList();
// The chooser of the current company, modal; refuses an operator without its right.
void ShowSetCompany();

}  // namespace common
