#pragma once

// The filter dialog of TTHFilter (caption "筛选"): the condition rows over the filter's
// columns, and the choice of the grid's shown and hidden columns with the column schemes.

#include "common/controls/lggexchanger.h"
#include "common/controls/thfilter.h"
#include "common/controls/thstringgrid.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"

namespace common {

class TFormPFilter : public vcl::TForm {
public:
    // Grid columns of the condition rows.
    enum { ColItem, ColLowArea, ColUpArea, ColIsLike, ColAO };
    static constexpr int RowHeight = 18;

    TFormPFilter(vcl::TComponent* owner, TTHFilter& filter);

    vcl::TGroupBox* GroupBoxTJSR;
    TTHStringGrid* THStringGridFilter;
    vcl::TPopupMenu* PopupMenu1;
    vcl::TMenuItem* NClear;
    vcl::TMenuItem* NClose;
    vcl::TGroupBox* GroupBoxXSXX;
    vcl::TLabel* LabelNoSelected;
    vcl::TListBox* ListBoxNoSelected;
    vcl::TLabel* LabelSelected;
    vcl::TListBox* ListBoxSelected;
    vcl::TSpeedButton* SpeedButtonSelectAll;
    vcl::TSpeedButton* SpeedButtonSelectOne;
    vcl::TSpeedButton* SpeedButtonUnSelectOne;
    vcl::TSpeedButton* SpeedButtonUnSelectAll;
    vcl::TLabel* LabelGSM;
    vcl::TComboBox* ComboBoxGSM;
    vcl::TCheckBox* CheckBoxSave;
    vcl::TBitBtn* BitBtnOK;
    vcl::TBitBtn* BitBtnCancel;
    vcl::TBitBtn* BitBtnHelp;
    vcl::TPanel* PanelHint;
    vcl::TLabel* LabelHint;
    vcl::TButton* ButtonHide;
    TLggExchanger* LggExchanger1;

    // The condition rows as the grid holds them now.
    std::vector<TFilterCondition> Rows() const;
    // Fills the grid with one row per condition; every joiner becomes "AND".
    void SetRows(const std::vector<TFilterCondition>& rows);
    // Enables the four move buttons by what the lists hold.
    void EnableMoveButtons();
    // Hides the condition group: the dialog chooses columns only.
    void ColumnsOnlyLayout();
    // Hides the column group: the dialog sets conditions only.
    void ConditionsOnlyLayout();
    // Moves the list box entry under the mouse: `from` to the place of `to`.
    void MoveSelectedEntry(int from, int to);

    // The double click of the condition grid, on its current cell.
    void THStringGridFilterDblClick(vcl::TObject* sender);

private:
    void BitBtnOKClick(vcl::TObject* sender);
    void ButtonHideClick(vcl::TObject* sender);
    void BitBtnHelpClick(vcl::TObject* sender);
    void SpeedButtonUnSelectOneClick(vcl::TObject* sender);
    void ListBoxNoSelectedDblClick(vcl::TObject* sender);
    void THStringGridFilterEdited(vcl::TObject* sender);
    void THStringGridFilterKeyPress(vcl::TObject* sender, char& key);
    void THStringGridFilterKeyDown(vcl::TObject* sender, vcl::WORD& key, vcl::TShiftState shift);
    void NClearClick(vcl::TObject* sender);
    void ComboBoxGSMChange(vcl::TObject* sender);
    void ListBoxSelectedDragOver(vcl::TObject* sender, vcl::TObject* source, int x, int y,
                                 vcl::TDragState state, bool& accept);
    void ListBoxSelectedDragDrop(vcl::TObject* sender, vcl::TObject* source, int x, int y);
    void ToggleLike(int row);
    vcl::TSpeedButton* MakeMoveButton(const char* name, const char* caption, int top);

    TTHFilter& filter_;
};

}  // namespace common
