// The grid print engine's use of the set-up dialog and of the scheme box in it.

#include <cmath>
#include <memory>

#include "common/print/preview/formpageset.h"
#include "common/print/engine/formprint.h"
#include "common/print/engine/formsetpostion.h"
#include "common/print/records/printfolder.h"
#include "common/print/engine/printscheme.h"
#include "platform/base/conversions.h"
#include "platform/base/formatting.h"

namespace common {

namespace {

// Sits last in the scheme box. SchemeChange compares the box text with it, so picking this entry
// opens the editor instead of loading a scheme.
constexpr const char* EditSchemes = "<编辑方案>";

// A scheme chosen in the dialog keeps the page printers from their settings records while
// the dialog is open; afterwards the switch is as it was.
class SaveSwitchGuard {
public:
    // The destructor restores the flag on each way out of PrintSetup, also after a cancel or an
    // exception.
    SaveSwitchGuard() : saved_(GblSavePrintSettings) {}
    ~SaveSwitchGuard() { GblSavePrintSettings = saved_; }

private:
    bool saved_;
};

}  // namespace

// Called by the scheme box's OnChange and directly by PrintSetup. The name is stored first. The
// edit entry then opens the editor and refreshes the list, while a scheme name is loaded and
// applied to this engine.
void TFormPrint::SchemeChange(TFormPageSet& dialog) {
    // Stays off until the guard in PrintSetup puts the old value back, so SchemeChange must run
    // inside that guard's lifetime.
    GblSavePrintSettings = false;
    SchemeName = dialog.ComboBoxPlan->Text().empty() ? DefaultScheme : dialog.ComboBoxPlan->Text();
    if (SchemeName == EditSchemes) {
        // The editor can add and delete schemes while it is open, so the box is refilled from the
        // stored list once it closes, with the edit entry again at the end.
        std::unique_ptr<TFormSetPostion, vcl::FreeDeleter> editor(new TFormSetPostion(nullptr));
        editor->ShowModal();
        vcl::TStrings& items = dialog.ComboBoxPlan->Items();
        items.Clear();
        for (const std::string& name : ListPrintSchemes(Owner() ? Owner()->Name() : std::string()))
            items.Add(name);
        items.Add(EditSchemes);
        return;
    }
    SchemeTarget() = this;
    // ApplyScheme gets true for a named scheme and false for the default one. When loading fails,
    // nothing is applied here.
    if (LoadPrintScheme(SchemeName)) ApplyScheme(SchemeName != DefaultScheme);
}

// The grid's edges in tenths of a millimetre as the screen positions give them.
int TFormPrint::ShownGridLeft() const {
    // Pixels become device units, those are divided by the units in one millimetre, and the result
    // is scaled to tenths. If GridLeft comes to 590 units at 24 units per millimetre, 590 / 24 *
    // 10 = 245.8, and the cast drops the fraction to give 245.
    return static_cast<int>(double(printer_->ScreenToDeviceX(GridLeft)) / printer_->MmToDeviceX(1) *
                            10);
}

// Uses the vertical scale throughout, since a printer's two resolutions may differ.
int TFormPrint::ShownGridTop() const {
    return static_cast<int>(double(printer_->ScreenToDeviceY(GridTop)) / printer_->MmToDeviceY(1) *
                            10);
}

// Copies the engine's state into the controls. PrintSetup calls it after the remembered scheme has
// been applied, so the dialog opens with that scheme's values.
void TFormPrint::FillSetupDialog(TFormPageSet& d, int pages) {
    d.FontDialog1->Font().Assign(font_);
    d.RadioButtonPageAll->SetCaption("1 - " + base::IntToStr(pages));
    d.SpinEditFrom->SetValue(1);
    d.SpinEditTo->SetValue(pages);
    // One option member drives both radio buttons, so exactly one of them is set.
    d.RadioButtonTavo->SetChecked(Option.Contains(TavoMark));
    d.RadioButtonUser->SetChecked(!Option.Contains(TavoMark));
    d.CheckBoxFullPage->SetChecked(Option.Contains(FullPage));
    d.CheckBoxThick->SetChecked(Option.Contains(ThickFrame));
    d.CheckBoxThin->SetChecked(Option.Contains(ThinFrame));
    d.CheckBoxLine->SetChecked(Option.Contains(PrintGridLine));
    d.PrintFullWidth->SetChecked(Option.Contains(fullwidth));
    d.CheckBoxForceBlack->SetChecked(Option.Contains(BlackColorFont));
    // The option hides the title while the box shows it, hence the negation here and again in
    // TakeSetupDialog.
    d.CheckBoxPrintTitle->SetChecked(!Option.Contains(HideTitle));
    d.EditComPic->SetText(UserMarkPic);
    d.EditComText->SetText(UserMarkDesc);
    // A stored count below 1 is shown as 1.
    d.SpinEditCopies->SetValue(std::max(1, PrinterSettings.Copies));
    d.EditTop->SetText(base::IntToStr(Page().TopMargin));
    d.EditBottom->SetText(base::IntToStr(Page().BottomMargin));
    d.EditLeft->SetText(base::IntToStr(Page().LeftMargin));
    d.EditRight->SetText(base::IntToStr(Page().RightMargin));
    // A position of 1 or more kept from an earlier dialog is shown as it was typed. Otherwise the
    // value is worked out from the screen position, so a cached 0 shows ShownGridLeft().
    d.EditGridLeft->SetText(base::IntToStr(CachedGridLeft >= 1 ? CachedGridLeft : ShownGridLeft()));
    d.EditGridTop->SetText(base::IntToStr(CachedGridTop >= 1 ? CachedGridTop : ShownGridTop()));
    d.SelectPaper(record_.PaperCode(), static_cast<int>(std::lround(record_.PaperWidth())),
                  static_cast<int>(std::lround(record_.PaperLength())));
    d.RadioButton1->SetChecked(orientation_ == vcl::poPortrait);
    d.RadioButton2->SetChecked(orientation_ == vcl::poLandscape);
    d.SpinEditVer->SetValue(WordOffsetY);
    d.SpinEditHor->SetValue(WordOffsetX);
    d.SpinEditHJJ->SetValue(RowSpacing);
    d.SpinEditFirst->SetValue(FirstHeaderHeight);
    d.SpinEditSecond->SetValue(SecondHeaderHeight);
    d.SpinEditLineNum->SetValue(RowsPerPage);
}

// The reverse of FillSetupDialog, run only after the dialog was confirmed. It writes to the
// engine's fields, to printer_ and to record_, and PrintSetup must re-read the printer metrics
// afterwards.
void TFormPrint::TakeSetupDialog(TFormPageSet& d) {
    OverlayChosen = d.CheckBoxIsTD->Checked();
    OverlayFormat = d.ChosenFormat;
    const bool range = d.RadioButtonSelect->Checked();
    // Both limits are 0 unless the user chose a range.
    PrinterSettings.FirstPage = range ? d.SpinEditFrom->Value() : 0;
    PrinterSettings.LastPage = range ? d.SpinEditTo->Value() : 0;
    PrinterSettings.Copies = d.SpinEditCopies->Value();
    font_.Assign(d.FontDialog1->Font());
    TWPage page;
    page.TopMargin = base::StrToInt(d.EditTop->Text());
    page.BottomMargin = base::StrToInt(d.EditBottom->Text());
    page.LeftMargin = base::StrToInt(d.EditLeft->Text());
    page.RightMargin = base::StrToInt(d.EditRight->Text());
    printer_->SetPage(page);

    // Must be taken before GridLeft and GridTop change below, because both are computed from them.
    // They are the reference for deciding whether the user really moved the grid.
    const int shownLeft = ShownGridLeft(), shownTop = ShownGridTop();
    CachedGridLeft = base::StrToInt(d.EditGridLeft->Text());
    CachedGridTop = base::StrToInt(d.EditGridTop->Text());
    // The dialog value is coarser than the pixel position, so a small difference does not move the
    // grid. With 245 shown, typing 250 leaves GridLeft alone and 251 moves it. The way back goes
    // from tenths to millimetres to device units to pixels: 300 is 30 mm, or 720 units at 24 per
    // millimetre, and at 6 units per pixel GridLeft becomes 120.
    if (std::abs(CachedGridLeft - shownLeft) > 5)
        GridLeft = static_cast<int>(std::lround(
            double(printer_->MmToDeviceX(CachedGridLeft / 10.0)) / printer_->ScreenToDeviceX(1)));
    // The vertical tolerance is 40 tenths, or 4 mm: with 300 shown, 340 changes nothing and 341
    // moves the grid. CachedGridTop keeps the typed number in either case.
    if (std::abs(CachedGridTop - shownTop) > 40)
        GridTop = static_cast<int>(std::lround(double(printer_->MmToDeviceY(CachedGridTop / 10.0)) /
                                               printer_->ScreenToDeviceY(1)));

    const int code = d.ChosenPaperCode();
    const int width = base::StrToInt(d.EditWidth->Text());
    const int length = base::StrToInt(d.EditLength->Text());
    // A negative code leaves the record and the printer's paper as they are. The record keeps the
    // typed size only for code 0 and gets 0 by 0 for other codes, while SetPrinterPaper receives
    // the typed size either way.
    if (code >= 0) {
        record_.SetPaperCode(code);
        record_.SetPaperSize(code == 0 ? width : 0, code == 0 ? length : 0);
        SetPrinterPaper(code, {}, width, length);
    }
    printer_->SetCopies(PrinterSettings.Copies);
    SetOrientation(d.RadioButton2->Checked() ? vcl::poLandscape : vcl::poPortrait);

    // Pairs each option with the state of its control, so that the loop can clear options as well
    // as set them. Without the Exclude branch, an option once switched on could not be switched
    // off here.
    const std::pair<TOptionMember, bool> options[] = {
        {fullwidth, d.PrintFullWidth->Checked()},
        {ThickFrame, d.CheckBoxThick->Checked()},
        {ThinFrame, d.CheckBoxThin->Checked()},
        {PrintGridLine, d.CheckBoxLine->Checked()},
        {FullPage, d.CheckBoxFullPage->Checked()},
        {BlackColorFont, d.CheckBoxForceBlack->Checked()},
        {HideTitle, !d.CheckBoxPrintTitle->Checked()},
        {TavoMark, d.RadioButtonTavo->Checked()}};
    for (const auto& [member, on] : options) {
        if (on)
            Option.Include(member);
        else
            Option.Exclude(member);
    }
    // The user mark's picture and text are taken only when that mark is chosen, so choosing the
    // other one does not overwrite them.
    if (d.RadioButtonUser->Checked()) {
        UserMarkPic = d.EditComPic->Text();
        UserMarkDesc = d.EditComText->Text();
    }
    WordOffsetY = d.SpinEditVer->Value();
    WordOffsetX = d.SpinEditHor->Value();
    StartPage = d.SpinEditCusPage->Value();
    // If StartPage was left at 1 and a range begins later, StartPage follows the range: for pages
    // 5 to 8 it becomes 5. A typed value other than 1 is kept.
    if (StartPage == 1 && range && PrinterSettings.FirstPage > 1)
        StartPage = PrinterSettings.FirstPage;
    RowSpacing = d.SpinEditHJJ->Value();
    FirstHeaderHeight = d.SpinEditFirst->Value();
    SecondHeaderHeight = d.SpinEditSecond->Value();
    RowsPerPage = d.SpinEditLineNum->Value();
    SchemeName = d.ComboBoxPlan->Text();
}

// Returns true only when the dialog was confirmed and its values were taken over. The order
// matters: the default scheme must exist before the box is filled, and the remembered scheme must
// be applied before the controls are. The handlers capture the dialog by reference, which holds
// because it lives until this method returns.
bool TFormPrint::PrintSetup() {
    SaveSwitchGuard guard;
    OverlayChosen = false;
    std::unique_ptr<TFormPageSet, vcl::FreeDeleter> dialog(new TFormPageSet(nullptr));
    TFormPageSet& d = *dialog;
    d.CheckBoxIsTD->SetVisible(!HideTDMark);
    // The event is tested when the dialog asks, not here, so an unset handler simply adds no
    // formats.
    d.OnGetFormats = [this](vcl::TStrings& formats) {
        if (OnGetTDFormat) OnGetTDFormat(this, formats);
    };
    d.OnOverlayConfig = [this](const std::string& format) {
        if (OnConfigClick) OnConfigClick(this, format);
    };
    OverlayFormat.clear();

    const int pages = PageCount();
    // Set before the dialog opens, because the scheme editor takes the form name from this
    // engine's owner.
    SchemeTarget() = this;
    const std::string formName = Owner() ? Owner()->Name() : std::string();
    std::vector<std::string> schemes = ListPrintSchemes(formName);
    // When the form has no default scheme yet, one is saved from the engine as it stands, before a
    // named scheme applied below can change those settings.
    if (std::find(schemes.begin(), schemes.end(), DefaultScheme) == schemes.end()) {
        SavePrintScheme(DefaultScheme, *this);
        schemes.push_back(DefaultScheme);
    }
    for (const std::string& s : schemes) d.ComboBoxPlan->Items().Add(s);
    d.ComboBoxPlan->Items().Add(EditSchemes);
    d.ComboBoxPlan->OnChange = [this, &d](vcl::TObject*) { SchemeChange(d); };
    if (!SchemeName.empty() && SchemeName != DefaultScheme) {
        const int index = d.ComboBoxPlan->Items().IndexOf(SchemeName);
        // A remembered scheme that is no longer listed selects nothing and applies nothing. A
        // listed one is applied by a direct call, so this does not depend on SetItemIndex raising
        // OnChange.
        if (index >= 0) {
            d.ComboBoxPlan->SetItemIndex(index);
            SchemeChange(d);
        }
    } else {
        // The default is only selected, not loaded, so the engine keeps its present settings.
        d.ComboBoxPlan->SetItemIndex(d.ComboBoxPlan->Items().IndexOf(DefaultScheme));
    }

    FillSetupDialog(d, pages);

    // A scheme chosen and then cancelled stays applied, but the engine keeps its name.
    const std::string schemeBefore = SchemeName;
    if (d.ShowModal() != vcl::mrOk) {
        SchemeName = schemeBefore;
        return false;
    }

    TakeSetupDialog(d);
    // Paper, orientation and margins may just have changed, so the metrics are read again before
    // layout uses them.
    printer_->ReadPrinterMetrics();
    SetupConfirmed = true;
    return true;
}

}  // namespace common
