#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/controls/mwcombotree.h"
#include "common/desk/deskhost.h"
#include "common/controls/thfilter.h"
#include "common/controls/thstringgrid.h"
#include "common/print/engine/formprint.h"
#include "common/print/exports/expandprint2.h"
#include "paydesk/reportforms/payrunboxes.h"
#include "paydesk/reports/reportroutines.h"
#include "paydesk/reports/wagestatistics.h"
#include "platform/vcl/application.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

class TFormGzFfbTj;
class TFormFfndCSTj;

// A column of a statistics window's result: text or an amount with its decimals.
struct TStatColumn {
    std::string Name;
    std::string Caption;
    bool Amount = false;
    int Decimals = 2;
    int Width = 80;
};

// The frame of the payroll report windows (an MDI child each): the tool bar (预览, 打印, 筛选,
// 恢复, 刷新, 帮助, 退出, and what the window adds), the menus 文件 (预览打印, 打印, 数据输出,
// 退出) and 执行 (筛选 with 筛选选项 and 恢复, 刷新), the grid's popup menu (筛选, 恢复, 刷新),
// the title, the condition bar with the pay year and the span of its runs, and the result grid,
// printed and exported with the shared components; 筛选 filters the report's rows and chooses
// the columns shown, 恢复 shows every row again.
// A window adds its own conditions to PanelCondition and builds its rows in BuildReport.
class TFormStatisticsFrame : public vcl::TForm {
public:
    // `logged`: the window writes an operation-log row while it is open.
    TFormStatisticsFrame(vcl::TComponent* owner, const std::string& name, const std::string& caption,
                         int helpContext, bool logged = true);
    ~TFormStatisticsFrame() override;

    int LogNo = -1;
    vcl::TSpeedBar* SpeedBarZZ = nullptr;
    vcl::TMainMenu* MainMenuZb = nullptr;
    vcl::TPopupMenu* PopupMenuZB = nullptr;
    vcl::TPanel* PanelTop = nullptr;
    vcl::TLabel* LabelTitle = nullptr;
    vcl::TPanel* PanelCondition = nullptr;
    vcl::TSpinEdit* SpinEdityear = nullptr;
    vcl::TSpinEdit* SpinEditStartCs = nullptr;
    vcl::TSpinEdit* SpinEditEndCs = nullptr;
    common::TTHStringGrid* THStringGridFxb = nullptr;
    common::TTHFilter* THFilterGxb = nullptr;
    common::TFormPrint* FormPrintZB = nullptr;
    common::TExpandPrint2* ExpandPrint21 = nullptr;

    vcl::TSpeedItem& SpeedItem(const std::string& name) const;
    vcl::TMenuItem& MenuItem(const std::string& name) const;

    // Checks the window's conditions and the year and runs, then builds the rows behind the
    // wait box; nothing is built when a check fails.
    void RefreshReport();
    // The year and span of the condition bar.
    reports::TStatRange Range() const;
    // The filter is offered while the report has rows, its undo while a filter holds.
    void UpdateFilterButtons();
    // The filter dialog over the report's columns; its condition holds over the rows of every
    // refresh until it is undone, or until the report's columns change.
    void FilterRows();
    void UndoFilter();
    bool Filtered() const { return filtered_; }
    // Previews or prints the rows shown, none of the empty rows the grid keeps below them, after
    // the page set-up when asked (and only when confirmed).
    void PrintReport(bool preview, bool withSetup);
    // The rows shown: every text cell as given, amounts with their column's decimals.
    int ShownRows() const { return shownRows_; }

protected:
    // The condition bar's year and runs as a condition dialog opens them (the last pay year
    // with its run count), for a window without a dialog.
    void ShowLastRun();
    // The condition bar's year and runs from a condition dialog's boxes.
    void TakeRange(const vcl::TSpinEdit& year, const vcl::TSpinEdit& start, const vcl::TSpinEdit& end);
    // A window's own checks before the year and runs.
    virtual bool CheckConditions() { return true; }
    // Whether a refresh checks the year and runs first (a window that reads them as they stand
    // answers false).
    virtual bool ChecksRange() const { return true; }
    // The file that keeps the grid's column order and widths for the columns shown, loaded
    // after every column rebuild and saved when the window closes; empty for none.
    virtual std::string LayoutFile() const { return {}; }
    virtual void BuildReport() = 0;
    // What a window sets on the print component before each preview or print; the print holds
    // the rows shown unless the window says otherwise (`PrintShownRows`).
    virtual void PreparePrint() {}
    // Called whenever the grid shows the rows anew: after a build, a filter and its undo.
    virtual void RowsShown() {}
    // Page sums on the print: "页小计" under the first column, the page's row count under the
    // second, the sum of every amount column under it.
    void SetPageSumFooters();
    // The print holds the rows shown, the last of them left out when `withoutLast`, and none
    // of the empty rows the grid keeps below them; a report without rows prints over the
    // grid's blank rows, as it shows them.
    void PrintShownRows(bool withoutLast);
    // The condition bar with one run of the year: the end of the span hidden.
    void ShowSingleRun();
    // Rebuilds the columns and shows the rows (one text per column, amounts as numbers).
    void ShowRows(const std::vector<TStatColumn>& columns,
                  const std::vector<std::vector<std::string>>& rows);
    // A box of departments ("BM") or employee types ("ZYLX") in the condition bar.
    common::TmwComboTree* AddCodeBox(const std::string& name, const std::string& label, int left,
                                     int width, const std::string& kind);
    vcl::TSpeedItem* AddSpeedItem(const std::string& name, const std::string& caption,
                                  std::function<void()> action);
    vcl::TLabel* AddLabel(const std::string& name, const std::string& caption, int left, int top);
    // The print's header items from 5 on: the condition bar as the window shows it, one item a
    // label or box, the window's own first (a code box prints its text), then the year and the
    // runs; with `checkMan`, an item of the check-man kind after them with that text.
    void PrintConditionBar(const std::vector<vcl::TComponent*>& own, const std::string& checkMan = {});
    // Shows cross-table rows: the first column (or code and name), one column per run
    // ("n次"), 总额 and, with `average`, 平均值.
    void ShowCrossRows(const std::vector<TStatColumn>& lead, const std::vector<reports::TCrossRow>& rows,
                       const std::function<std::vector<std::string>(const reports::TCrossRow&)>& labels,
                       int decimals, bool average);

    std::vector<TStatColumn> columns_;

private:
    void ShowFilteredRows();
    void FillGrid(const std::vector<std::vector<std::string>>& rows);

    std::unique_ptr<TPayRunBoxes> runBoxes_;
    std::vector<std::vector<std::string>> allRows_;
    bool filtered_ = false;
    int shownRows_ = 0;
    std::string caption_;
};

// An amount as the result shows it: "%.*f".
std::string AmountText(base::Currency value, int decimals = 2);
std::string AmountText(double value, int decimals = 2);

// The chosen items of a window: the category's numeric items, or in the summary category the
// shared list of the run (WageFieldList).
std::vector<reports::TGZFields> DefaultStatisticsItems();
// The item chooser over the window's items; true on OK with `items` replaced (the pay-run
// column left out).
bool ChooseStatisticsItems(std::vector<reports::TGZFields>& items);

// The open window of the class and caption brought to the front, or a new one shown.
template <class TWindow>
TWindow& StatisticsWindow(const char* caption) {
    common::TDeskHost host;
    host.MainForm = dynamic_cast<vcl::TForm*>(vcl::Application->MainForm());
    auto* form = dynamic_cast<TWindow*>(host.MainForm ? host.MainForm->FindMDIChild(caption) : nullptr);
    if (!form) form = new TWindow(common::ChildOwner(host));
    form->Show();
    form->BringToFront();
    return *form;
}

// The session's scope, for the windows' routines.
reports::TReportScope StatisticsScope();

// The code of a "code name" box text ("" for empty or "所有…").
std::string BoxCode(const common::TmwComboTree& box);

}  // namespace paydesk
