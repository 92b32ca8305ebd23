#pragma once

#include <set>
#include <string>

#include "common/controls/thdbgrid.h"
#include "common/print/engine/formprint.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

// "工资项目设置": the wage items of the current category (GZ_YSGZX) and their columns in the
// wage table. A standard item is added from the list of those the category lacks; a custom item
// gets the next number from 50 and a column "gz<n>": the column of a same-named item of the
// same type anywhere, else a number no column of GZ_GZ has. The server inserts a custom item
// and adds or widens its column in one transaction, and it writes a modified size to the item
// and its column together, refusing a size that stored values would not fit. Deleting an item
// leaves its column and values for a same-named item added later. An MDI child of the main
// window, freed when it closes.
class TFormJLGZXM : public vcl::TForm {
public:
    enum TMode { mdBrowse, mdAddCustom, mdAddStandard, mdModifyFixed, mdModifyCustom };

    explicit TFormJLGZXM(vcl::TComponent* owner);

    vcl::TSpeedBar* SpeedBarGZXM;
    vcl::TMainMenu* MainMenu1;
    vcl::TPopupMenu* PopupMenu1;
    vcl::TLabel* LabelTitle;
    common::TTHDBGrid* DBGridJLGZXM;
    vcl::TGroupBox* GroupBoxEdit;
    vcl::TEdit* EditXMMC;
    vcl::TComboBox* ComboBoxXMMC;
    vcl::TGroupBox* GroupBoxType;
    vcl::TRadioButton* RadioButtonSZX;
    vcl::TRadioButton* RadioButtonZFX;
    vcl::TRadioButton* RadioButtonZX;
    vcl::TRadioButton* RadioButtonRQX;
    vcl::TGroupBox* GroupBoxNature;
    vcl::TRadioButton* RadioButtonGDX;
    vcl::TRadioButton* RadioButtonBDX;
    vcl::TGroupBox* GroupBoxInherited;
    vcl::TRadioButton* RadioButtonJCYes;
    vcl::TRadioButton* RadioButtonJCNo;
    vcl::TSpinEdit* RxSpinEditXMCD;
    vcl::TSpinEdit* RxSpinEditXSWS;
    vcl::TBitBtn* BitBtnOk;
    vcl::TBitBtn* BitBtnCancel;
    common::TFormPrint* FormPrint1;
    data::TClientDataSet ClientDataSetGZXMAdd;  // the grid
    data::TClientDataSet ClientDataSetJLGZXM;   // all columns of the category's items

    vcl::TSpeedItem& SpeedItem(const std::string& name) const;
    vcl::TMenuItem& MenuItem(const std::string& name) const;
    TMode Mode() const { return mode_; }
    bool Clean() const { return clean_; }

    void SpeedItemAddClick();
    void SpeedItemModifyClick();
    void SpeedItemDeleteClick();
    void BitBtnOkClick(vcl::TObject* sender);
    void PrintList(bool preview);

private:
    void BuildCommands();
    void BuildEditPanel();
    bool LoadWageItems();
    void FillStandardItemList();
    void ReadWageColumns();
    void RefreshItemRowState();
    bool ItemHoldsData(const std::string& column);
    void ShowRow();
    void SetLook(TMode look);
    void SetCommands(bool on);
    void SetMoves();
    void TypeChosen();
    void StandardItemChosen();
    bool SaveWageItem();
    bool SaveCustomItem(int width, int decimals);
    bool SaveStandardItem();
    int ChooseItemColumnNumber(const std::string& name, char type, bool& reuse);
    char ChosenType() const;
    bool ReadItemRows();
    void FormCloseQuery(bool& canClose);

    TMode mode_ = mdBrowse;
    bool clean_ = true;
    bool busy_ = false;
    bool sizeChanged_ = false;
    bool showing_ = false;  // a row is being put into the panel: its sizes are no edit
    int modifyNumber_ = 0;  // gzdm of the item being modified
    int logNumber_ = -1;
    std::set<std::string> wageColumns_;  // GZ_GZ's columns, lower case
    data::TDataSource source_;
};

// Registers OpenWageItems: with the right to edit or view the wage items it brings the open
// window forward or creates it.
void RegisterWageItemOpener();

}  // namespace paydesk
