#pragma once

// The print set-up dialog ("打印设置"): the scheme, page range, printer, copies and start page;
// paper, orientation, margins and the grid's edges; lines, mark, text offsets, rows, fonts
// and header. The grid print engine shows all three tabs, a page printer the first two.

#include <functional>
#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace common {

class TWPrinter;

// The paper list's entries and their paper codes; the last entry, "默认", leaves the
// printer's paper as it is.
constexpr int PaperEntryCount = 10;
const char* PaperEntryName(int entry);
// The code of an entry; -1 for "默认".
int PaperEntryCode(int entry);
// The entry of a code; "默认" for a code the list does not have.
int PaperEntryOfCode(int code);

class TFormPageSet : public vcl::TForm {
public:
    explicit TFormPageSet(vcl::TComponent* owner);

    vcl::TPageControl* PageControl1;
    vcl::TTabSheet* TabSheetPrint;
    vcl::TTabSheet* TabSheetPage;
    vcl::TTabSheet* TabSheetOther;
    // "打印设置"
    vcl::TComboBox* ComboBoxPlan;
    vcl::TGroupBox* GroupBoxTD;
    vcl::TComboBox* ComboBoxTDStyle;
    vcl::TButton* ButtonTDConfig;
    vcl::TGroupBox* GroupBoxRange;
    vcl::TRadioButton* RadioButtonPageAll;
    vcl::TRadioButton* RadioButtonSelect;
    vcl::TSpinEdit* SpinEditFrom;
    vcl::TSpinEdit* SpinEditTo;
    vcl::TComboBox* ComboBoxPrinter;
    vcl::TLabel* LabelState;
    vcl::TSpinEdit* SpinEditCopies;
    vcl::TSpinEdit* SpinEditCusPage;
    vcl::TCheckBox* CheckBoxIsTD;
    // "页面设置"
    vcl::TComboBox* ComboBoxPaperSize;
    vcl::TLabel* LabelWidth;
    vcl::TEdit* EditWidth;
    vcl::TLabel* LabelLength;
    vcl::TEdit* EditLength;
    vcl::TRadioButton* RadioButton1;
    vcl::TRadioButton* RadioButton2;
    vcl::TEdit* EditTop;
    vcl::TEdit* EditBottom;
    vcl::TEdit* EditLeft;
    vcl::TEdit* EditRight;
    vcl::TEdit* EditGridTop;
    vcl::TEdit* EditGridLeft;
    // "其它设置"
    vcl::TCheckBox* CheckBoxThick;
    vcl::TCheckBox* CheckBoxThin;
    vcl::TCheckBox* CheckBoxLine;
    vcl::TRadioButton* RadioButtonTavo;
    vcl::TRadioButton* RadioButtonUser;
    vcl::TEdit* EditComPic;
    vcl::TButton* ButtonComPic;
    vcl::TEdit* EditComText;
    vcl::TSpinEdit* SpinEditVer;
    vcl::TSpinEdit* SpinEditHor;
    vcl::TSpinEdit* SpinEditHJJ;
    vcl::TSpinEdit* SpinEditLineNum;
    vcl::TCheckBox* CheckBoxFullPage;
    vcl::TCheckBox* PrintFullWidth;
    vcl::TCheckBox* CheckBoxForceBlack;
    vcl::TBitBtn* BitBtnGridFont;
    vcl::TCheckBox* CheckBoxPrintTitle;
    vcl::TSpinEdit* SpinEditFirst;
    vcl::TSpinEdit* SpinEditSecond;
    // Below the tabs.
    vcl::TButton* ButtonOk;
    vcl::TButton* ButtonCancel;
    vcl::TButton* Button3;
    vcl::TFontDialog* FontDialog1;
    vcl::TOpenDialog* OpenPictureDialog1;

    // The overlay list's formats, and the overlay-settings button, as the caller wires them.
    std::function<void(vcl::TStrings& formats)> OnGetFormats;
    std::function<void(const std::string& format)> OnOverlayConfig;
    std::string ChosenFormat;

    // The paper code chosen (-1 for "默认") and the custom size edits.
    int ChosenPaperCode() const;
    void SelectPaper(int code, int width, int length);

    void CheckBoxIsTDClick(vcl::TObject* sender);
    void ComboBoxPaperSizeChange(vcl::TObject* sender);

private:
    void BuildPrintTab();
    void BuildPageTab();
    void BuildOtherTab();
    void WireHandlers();
    void NumberKeyPress(vcl::TObject* sender, char& key);
    void NumberExit(vcl::TObject* sender);
    void ComboBoxPaperSizeExit(vcl::TObject* sender);
    void MarkClick(vcl::TObject* sender);
    void RangeClick(vcl::TObject* sender);
    void Button3Click(vcl::TObject* sender);
};

// The page printer's set-up dialog, without its third tab; true on OK.
bool ShowWPrinterSetup(TWPrinter& printer);

}  // namespace common
