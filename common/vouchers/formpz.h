#pragma once

// The voucher editor: one general-ledger voucher at a time, in the shape of a printed voucher,
// out of a list of vouchers its caller holds. It pages through the list, changes the lines and
// the attachment count of a voucher that is not audited, checks and saves it. It never makes a
// voucher and never changes a voucher's number, type, source, period or date. What sets the
// fixed-asset editor apart from the payroll one comes from the voucher profile.

#include <string>
#include <vector>

#include "common/controls/thstringgrid.h"
#include "common/vouchers/voucher.h"
#include "common/vouchers/voucherbatch.h"
#include "common/vouchers/vouchercheck.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/datetimepicker.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace common {

class TFormPZ : public vcl::TForm {
public:
    // The modes of an opener: 1 edit, 2 start read-only, 4 hidden (the trial audit).
    enum { ModeEdit = 1, ModeReadOnly = 2, ModeHidden = 4 };

    // Creates the editor on the caller's list, positioned on the voucher to show, and shows it
    // modally unless the mode is 4; the hidden editor is returned (the caller frees it), a shown
    // one frees itself and nullptr is returned.
    static TFormPZ* OpenVoucher(int mode, data::TClientDataSet& list);

    TFormPZ(vcl::TComponent* owner, int mode, data::TClientDataSet& list);
    ~TFormPZ() override;

    // Puts one voucher into the editor; true when it was found and has lines.
    bool LoadVoucher(const std::string& company, const std::string& period,
                     const std::string& number, const std::string& source);
    // Every finding of the shown voucher, empty when it passes.
    std::string CheckVoucher();
    // Writes the shown voucher back; false when refused or failed (the message was shown).
    bool SaveVoucher();
    // Asks whether a changed voucher is saved: 存盘 saves, 放弃 goes on without, 取消 stays.
    bool ConfirmSaveChanges();

    // The commands, as the speed bar and the menus run them.
    void SaveCommand();
    void TrialAuditCommand();
    // 查找: the find dialog over the list, then the voucher found.
    void FindVoucher();
    void FirstVoucher();
    void PriorVoucher();
    void NextVoucher();
    void LastVoucher();
    void CopyLine();
    void PasteLine();
    void InsertLine();
    void DeleteLine();
    void RestoreDeletedLine();
    // The dialogs of a line's auxiliary data, as its kinds ask (F10, a double click, and after
    // an account is entered, when the cash flow waits for the amount).
    void OpenLineDetailDialogs(int row, bool afterAccount = false);
    // Ctrl+W: stores the current line's summary in GL_PZZY; false when nothing was stored.
    bool SaveSummaryToLibrary();

    bool Modified() const { return modified_; }
    bool Saved() const { return saved_; }
    bool Editable() const;
    const std::string& VoucherPeriod() const { return voucherPeriod_; }
    // The shown voucher as the save would write it.
    TVoucher CurrentVoucher() const;
    // The detail rows of a line key, in the detail grid's order.
    std::vector<TVoucherDetail> LineDetails(const std::string& key) const;
    // A new detail key, apart from every key a line holds.
    std::string NewDetailKey();
    // Marks the voucher changed and enables 保存 (the line dialogs do this).
    void MarkChanged();
    // The display formats: regular hides the optional columns, free shows those whose bit the
    // grid's display mask (its Tag) sets and allows sizing and moving columns.
    void ApplyRegularFormat();
    void ApplyFreeFormat();
    // The optional columns of the display mask, bit 1 first.
    static const char* const OptionalColumns[17];
    // Recomputes the totals and the capital figures.
    void UpdateTotals();
    // The page label; returns the number of pages.
    int UpdatePageLabel();
    // Fills the information panel for a line.
    void ShowLineAuxInfo(int row);

    // The header.
    vcl::TPanel* PanelHead = nullptr;
    vcl::TLabel* RxLabelTitle = nullptr;
    vcl::TLabel* LabelPzlx = nullptr;
    vcl::TEdit* EditPzxh = nullptr;
    vcl::TDateTimePicker* DateEditRQ = nullptr;
    vcl::TSpinEdit* SpinEditFJZS = nullptr;
    vcl::TLabel* LabelPzly = nullptr;
    vcl::TLabel* LabelStampVoid = nullptr;   // 已作废
    vcl::TLabel* LabelStampError = nullptr;  // 错误凭证
    // The lines and, never shown, the line details.
    TTHStringGrid* THStringGridPz = nullptr;
    TTHStringGrid* THStringGridMXXM = nullptr;
    // Totals and capital figures.
    vcl::TLabel* LabelHJ = nullptr;
    vcl::TLabel* LabelHJJFJE = nullptr;
    vcl::TLabel* LabelHJDFJE = nullptr;
    vcl::TLabel* Label_DX = nullptr;
    vcl::TLabel* LabelDX = nullptr;
    vcl::TLabel* LabelPosition = nullptr;
    // The information panel: two auxiliary places, the document, the salesperson, quantities.
    vcl::TPanel* PanelInfo = nullptr;
    vcl::TLabel* LabelFX1 = nullptr;
    vcl::TLabel* LabelFXValue1 = nullptr;
    vcl::TLabel* LabelFX2 = nullptr;
    vcl::TLabel* LabelFXValue2 = nullptr;
    vcl::TLabel* LabelYSDJH = nullptr;
    vcl::TLabel* LabelRQ = nullptr;
    vcl::TLabel* LabelYWY = nullptr;
    vcl::TLabel* LabelSL = nullptr;
    vcl::TLabel* LabelDJ = nullptr;
    // The bottom names.
    vcl::TLabel* LabelSR = nullptr;
    vcl::TLabel* LabelSH = nullptr;
    vcl::TLabel* LabelZG = nullptr;
    vcl::TLabel* LabelJZ = nullptr;
    // The speed bar and the menus.
    vcl::TSpeedBar* SpeedBar = nullptr;
    vcl::TSpeedItem* SpeedItemSave = nullptr;
    vcl::TSpeedItem* SpeedItemCheck = nullptr;
    vcl::TSpeedItem* SpeedItemFirst = nullptr;
    vcl::TSpeedItem* SpeedItemPrior = nullptr;
    vcl::TSpeedItem* SpeedItemNext = nullptr;
    vcl::TSpeedItem* SpeedItemLast = nullptr;
    vcl::TSpeedItem* SpeedItemFind = nullptr;
    vcl::TSpeedItem* SpeedItemExit = nullptr;
    vcl::TMainMenu* MainMenu = nullptr;
    // The grid's pop-up menu repeats the line dialogs, the line commands and the formats.
    vcl::TPopupMenu* PopupMenuPz = nullptr;
    vcl::TSpeedButton* SpeedButtonEdit = nullptr;
    vcl::TMenuItem* MenuSave = nullptr;
    vcl::TMenuItem* MenuCheck = nullptr;
    vcl::TMenuItem* MenuLineDetails = nullptr;
    vcl::TMenuItem* MenuCopyLine = nullptr;
    vcl::TMenuItem* MenuPasteLine = nullptr;
    vcl::TMenuItem* MenuInsertLine = nullptr;
    vcl::TMenuItem* MenuDeleteLine = nullptr;
    vcl::TMenuItem* MenuUndelete = nullptr;
    vcl::TMenuItem* MenuRegularFormat = nullptr;
    vcl::TMenuItem* MenuFreeFormat = nullptr;
    vcl::TMenuItem* MenuDisplayOptions = nullptr;
    vcl::TMenuItem* MenuAlwaysEditing = nullptr;
    vcl::TMenuItem* MenuTabMoves = nullptr;
    vcl::TMenuItem* MenuShowCapital = nullptr;
    vcl::TMenuItem* MenuTitleLinked = nullptr;

private:
    void BuildHeader();
    void BuildGrids();
    void BuildTotals();
    void BuildCommands();
    void Layout();
    void ShowEditor();

    // Loading.
    bool LoadTypes(const std::string& wanted);
    void SetVoucherTypeText(const std::string& shortName);
    void ApplyVoucherState();
    void SetEditable(bool editable);
    void ClearLines();
    void PutLine(int row, const data::TDataSet& line, data::TDataSet& details, bool& hasDetails);
    void Navigate(int how);
    void UpdateNavigation();
    int ListState() const;

    // Line entry.
    void GridSelectCell(int& col, int& row, bool& canSelect);
    void GridEdited();
    void FinishCell(int col, int row);
    // Whether the voucher holds changes, a text still open in a cell's editor taken into its
    // cell first: what was typed there counts as a change before anything leaves the voucher.
    bool Changed();
    void GridSetEditText(int col, int row, const std::string& text);
    void GridKeyDown(vcl::WORD& key, vcl::TShiftState shift);
    void GridKeyPress(char& key);
    void GridLoadButtonClick();
    void AccountEntered(int row);
    void ClearLineAuxCells(int row);
    // A non-leaf department (or project) of a line: one line per leaf code under it.
    void ExpandToLeafCodes(int row, char kind);
    // Wb finished: the currency looked up, its rate of the month.
    void CurrencyEntered(int row);
    // The rate of a currency in the voucher's month; 0 when it has none.
    double MonthRate(const std::string& currency) const;
    // Shows or hides the three currency columns by whether any line keeps a currency.
    void ShowCurrencyColumns(bool show);
    void BalanceLine(int row);
    void AppendRowWhenNeeded(int row);
    bool LineBlank(int row) const;
    void EnableSave(bool on);
    std::string ColName(int col) const;

    // Checks and save.
    std::vector<TCheckLine> CheckLines() const;
    TCheckLine CheckLineOf(int row) const;
    void CollectUsedCodes(const TVoucher& voucher);
    void MarkCodeUsed(char kind, const std::string& code);

    std::string Cell(int row, const char* name) const;
    void SetCell(int row, const char* name, const std::string& text);
    double Amount(int row, const char* name) const;

    int mode_;
    data::TClientDataSet& list_;
    std::string voucherPeriod_;
    std::string loadedNumber_;
    std::string loadedCompany_;
    std::string loadedSource_;
    TVoucherTypeRules type_;
    std::vector<std::string> typeNames_;
    TVoucherSnapshot snapshot_;
    std::optional<std::string> keptCN_, keptBZ_;
    bool modified_ = false;
    bool loading_ = false;
    bool saved_ = false;
    bool suppress_ = false;
    bool navigationKey_ = false;
    bool pendingCashFlow_ = false;
    bool busy_ = false;  // an account is being entered: the cells it writes finish nothing  // the cash flow of an account just entered waits for the amount
    bool foreignCompany_ = false;  // a group set's voucher of another company, shown only
    std::string entryCellText_;
    std::string entryAccountText_;
    std::vector<std::string> undelete_;
    std::vector<TUsedCode> usedCodes_;
    int detailKeyCounter_ = 0;
    int logRow_ = 0;
};

// The line copied by 复制分录行, for every editor of the run: the column names and the cells.
std::vector<std::pair<std::string, std::string>>& CopiedVoucherLine();

}  // namespace common
