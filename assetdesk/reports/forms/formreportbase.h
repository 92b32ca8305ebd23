#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/reports/rows/reportrows.h"
#include "platform/data/clientdataset.h"
#include "platform/data/dataset.h"
#include "platform/data/packet.h"
#include "platform/vcl/forms.h"

namespace vcl {
class TBevel;
class TCheckBox;
class TComboEdit;
class TImage;
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TSpeedBar;
class TSpeedItem;
class TSpinEdit;
}  // namespace vcl
namespace common {
class TExpandPrint2;
class TFormPrint;
class TTHDBGrid;
class TTHFilter;
class TTHStringGrid;
}  // namespace common

namespace assetdesk {

// The one window every fixed-asset report is built on: a child of the main window with the
// speed bar `SpeedBarZZ` (预览 打印 | 查找 刷新 and the report's own | 帮助 退出), the menu
// `MainMenuZjfp`, the grid's pop-up, the title band (`LabelTitle`, the year and month spin
// edits with "年" and "月"), a string grid or a data grid with its filter, the print engine
// with the print items every report prints (print man, company, date, page number, title, the
// period), and the export. A report adds its columns, its own commands and its load.
class TFormReportBase : public vcl::TForm {
public:
    struct TSetup {
        const char* name;     // the component name, the class name without "T"
        const char* title;    // the caption and the title
        int helpTopic = 0;
        bool dataGrid = false;  // a TTHDBGrid with its TTHFilter instead of a string grid
        bool month = true;      // a month spin edit beside the year
        bool period = true;     // the year (and month) spin edits of the title band
        const char* logText = nullptr;  // the operation-log text, "查询<title>。" when none
    };
    TFormReportBase(vcl::TComponent* owner, const TSetup& setup);
    ~TFormReportBase() override;

    vcl::TSpeedBar* SpeedBarZZ = nullptr;
    vcl::TSpeedItem *SpeedItemPreview = nullptr, *SpeedItemPrint = nullptr,
                    *SpeedItemFind = nullptr, *SpeedItemRefresh = nullptr,
                    *SpeedItemHelp = nullptr, *SpeedItemExit = nullptr;
    vcl::TMenuItem *NFile_preview = nullptr, *NFile_print = nullptr, *N3 = nullptr,
                   *NFile_Exit = nullptr, *NExec = nullptr, *NExec_Find = nullptr,
                   *NExec_Refresh = nullptr;
    vcl::TPopupMenu* PopupMenuGrid = nullptr;
    vcl::TMenuItem *NPop_Find = nullptr, *NPop_Refresh = nullptr;
    // The page the grid lies on: the title band, a left margin with three binder rings under
    // its bevel, a right margin; the bevels run along the page's edges.
    vcl::TPanel* PanelTop = nullptr;
    vcl::TPanel *PanelLeft = nullptr, *PanelRight = nullptr;
    vcl::TImage *ImageM2 = nullptr, *ImageM3 = nullptr, *ImageM4 = nullptr;
    vcl::TBevel *BevelLeft = nullptr, *BevelRight = nullptr, *BevelTop = nullptr,
                *THBevelTitle = nullptr;
    vcl::TLabel* LabelTitle = nullptr;
    vcl::TSpinEdit* SpinEditYear = nullptr;
    vcl::TLabel* Labelyear = nullptr;
    vcl::TSpinEdit* SpinEditmonth = nullptr;  // none without a month
    vcl::TLabel* Labelmonth = nullptr;
    common::TTHStringGrid* StringGrid = nullptr;  // a string-grid report's grid
    common::TTHDBGrid* DBGrid = nullptr;          // a data-grid report's grid
    common::TTHFilter* Filter = nullptr;          // and its filter
    data::TClientDataSet Rows;                    // and its rows
    common::TFormPrint* FormPrint = nullptr;
    common::TExpandPrint2* ExpandPrint21 = nullptr;

    // The window's refresh: the period of the header, the report's load.
    virtual void RefreshClick() = 0;

    // A string-grid report's load: hourglass and wait box, the rows fetched, "后台数据库出错！"
    // on a failed request and "选择期间内没有数据。" for none (the grid keeps one empty row);
    // unreadable opening balances are the warning of a lost connection, then "no data"; a load
    // that stops with a message of its own (EReportStop) shows it. True
    // when rows were written.
    bool LoadGrid(const std::function<TReportRows()>& fetch);
    // Writes the rows into the string grid through the columns' names: RowCount becomes the
    // rows + 1 header; an empty set leaves one empty row. The find button follows.
    void FillGrid(const TReportRows& rows);
    // The text of the named column in the current row (by name, wherever it was moved).
    std::string CurrentCell(const std::string& column) const;
    // Shows the card of the code in the current row's named column; nothing on a row without
    // a code; a code not in the company is told.
    void ShowCardOfRow(const std::string& codeColumn);
    // The year and month of the header, the month with two digits.
    std::string HeaderYear() const;
    std::string HeaderMonth() const;
    // The header's period as the card checks take it; false with the check's message.
    bool CheckHeaderPeriod() const;

protected:
    // A string-grid column: text, or money (currency, 2 decimals, right-aligned, no zero).
    void AddColumn(const char* name, const char* caption, int width, bool money,
                   vcl::TAlignment alignment = vcl::taLeftJustify);
    // Drops the string grid's columns after the first `count`, for columns made at run time.
    void KeepColumns(int count);
    // A money column of shares: percentages with three decimals.
    void AddShareColumn(const char* name, const char* caption, int width);
    // A data-grid column, through the filter's lists.
    void AddFilterColumn(const char* name, const char* caption, int width, bool money,
                         int decimals = 2);
    // A "code name" edit of the title band with its label, both printed in the header; its
    // button opens the code picker of the kind ('G' categories, 'B' departments), whose result
    // replaces the text.
    vcl::TComboEdit* AddHeaderCodeEdit(const char* name, const char* caption, int left, char kind);
    // A label of the title band, beside its edits.
    vcl::TLabel* AddHeaderLabel(const char* name, const char* caption, int left, int width);
    // A check box of the title band, checked.
    vcl::TCheckBox* AddHeaderCheckBox(const char* name, const char* caption, int left);
    // A command of the report in the speed bar's section "Execute".
    vcl::TSpeedItem* AddCommand(const char* name, const char* caption,
                                std::function<void()> click);
    // Hides the depreciation columns in the administrative edition.
    void HideInAdministrative(const std::vector<std::string>& columns);
    // Binds the data grid to rows set by the report (fields of the packet); an empty packet
    // closes the set.
    void SetGridRows(const data::DataPacket& packet);
    virtual void FindClick();
    void PrintClick(bool preview, bool setup);
    // The rings spread down the left margin, the title centred and underlined, the top bevel
    // from the left bevel to the right margin's edge; on every resize.
    void ArrangePage();

    std::string findMode_;  // the find dialog's mode of a string-grid report
    int logRow_ = 0;

private:
    void BuildCommands(const TSetup& setup);
    void BuildHeader(const TSetup& setup);
    void BuildPageFrame();
    data::TDataSource source_;
    int columns_ = 0;
};

// The rows of a select as a data grid's rows: the named fields texts, the others numbers.
data::DataPacket QueryRowsPacket(const TQueryRows& rows, const std::vector<std::string>& texts);

// Reads a code list of the session's company into `list`; a failed request shows `failure`
// (a warning with the Yes button, or an error box) and leaves the list as it was.
void ReloadCodeList(std::vector<TCodeName>& list, const std::string& sql, const char* failure,
                    bool warning);

// The opener's checks of a report: the right (the refusal names the report), then the start
// and the business date as 8 digits; `datesFirst` puts the date checks before the right.
bool ReportOpenChecks(const std::string& right, const std::string& refusal,
                      bool datesFirst = false);
// The open window of the component name, or null.
vcl::TCustomForm* FindReportWindow(const std::string& name);
// Shows and brings a report window forward.
void BringReport(vcl::TCustomForm& form);

}  // namespace assetdesk
