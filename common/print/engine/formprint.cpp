/*
 * Ties a grid to its print settings: it builds the printed columns from the grid, starts a preview
 * or print run, and loads and saves the user's settings. Loaded names the settings file and reads
 * it, and BeforeDestruction writes it back. Positions pass through three units, tenths of a
 * millimetre in records and named schemes, device dots in the printer, and screen pixels in the
 * live properties. A grid may be freed before this component, so Notification drops the pointers
 * to it.
 */
#include "common/print/engine/formprint.h"

#include <cmath>

#include "common/print/engine/gridprintsources.h"
#include "common/print/engine/pagesumfunctions.h"
#include "common/print/records/printfolder.h"
#include "common/print/engine/printscheme.h"
#include "platform/base/conversions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/vcl/canvas.h"

namespace common {

namespace {

// Two integers of a "a;b;..." text before successive ";"; false at the first that is not one.
bool SplitIntegers(const std::string& text, std::vector<int>& values, std::size_t count) {
    // The last value takes the whole rest of the text: with count 2, "12;34" gives 12 and 34, but
    // "12;34;5" fails on "34;5". A text with too few parts returns true, so callers check the
    // size. Values read before a failure stay in the vector.
    std::size_t from = 0;
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t semi = n + 1 < count ? text.find(';', from) : std::string::npos;
        const std::string part =
            text.substr(from, semi == std::string::npos ? std::string::npos : semi - from);
        int v = 0;
        if (!base::TryStrToInt(base::Trim(part), v)) return false;
        values.push_back(v);
        if (semi == std::string::npos) return true;
        from = semi + 1;
    }
    return true;
}

}  // namespace

TFormPrint::TFormPrint(vcl::TComponent* owner)
    : vcl::TComponent(owner), printer_(std::make_unique<TWPrinter>(nullptr)), otherItems_(this) {
    printer_->SetPreviewFormModal(true);
    font_.SetName("Arial");
    font_.SetSize(9);
    pen_.SetWidth(1);
}

TFormPrint::~TFormPrint() {
    // A grid that outlives this component must not notify a destroyed object.
    if (gridComponent_) gridComponent_->RemoveFreeNotification(this);
    // SchemeTarget is shared beyond this object, so it is cleared only if it still points here.
    if (SchemeTarget() == this) SchemeTarget() = nullptr;
    for (int i = 0; i < otherItems_.Count(); ++i) otherItems_.Items(i).SetComponent(nullptr);
}

void TFormPrint::BeforeDestruction() {
    // Saving happens before destruction starts, while the printer and the items are still whole;
    // nothing is saved in the form designer.
    if (!ComponentState().Contains(vcl::csDesigning)) WriteRecord();
}

void TFormPrint::Notification(vcl::TComponent* component, vcl::TOperation operation) {
    vcl::TComponent::Notification(component, operation);
    if (operation != vcl::opRemove) return;
    // The source was made for this grid, so it goes together with the pointers once the grid is
    // freed.
    if (component == gridComponent_) {
        gridComponent_ = nullptr;
        grid_ = nullptr;
        ownSource_.reset();
    }
    // The loop does not stop at the first match, because several items may be linked to the same
    // component.
    for (int i = 0; i < otherItems_.Count(); ++i)
        if (otherItems_.Items(i).Component() == component)
            otherItems_.Items(i).SetComponent(nullptr);
}

void TFormPrint::SetGridSource(TPrintGridSource* grid) {
    grid_ = grid;
    // With AutoPosition off the present columns stay, for instance those taken from a scheme.
    if (AutoPosition) BuildColumnsFromGrid();
}

void TFormPrint::SetGrid(vcl::TComponent* grid) {
    if (gridComponent_) gridComponent_->RemoveFreeNotification(this);
    gridComponent_ = grid;
    // Replacing ownSource_ frees the previous source, to which grid_ may still point until
    // SetGridSource runs below; nothing may use grid_ in between.
    ownSource_ = MakeGridPrintSource(grid);
    if (grid) grid->FreeNotification(this);
    SetGridSource(ownSource_.get());
}

void TFormPrint::SetOrientation(vcl::TPrinterOrientation orientation) {
    orientation_ = orientation;
    printer_->SetOrientation(orientation);
}

bool TFormPrint::HasDataToPrint() const {
    // A report without a grid still runs; only a bound grid without data makes Preview and Print
    // return silently.
    return !grid_ || grid_->HasData();
}

void TFormPrint::Preview() {
    if (!HasDataToPrint()) return;
    printer_->SetOutPut(opPreview);
    RunReport();
}

void TFormPrint::Print() {
    if (!HasDataToPrint()) return;
    printer_->SetOutPut(opPrinter);
    RunReport();
}

std::string TFormPrint::AmountInCapitals(const std::string& amount) {
    return common::AmountInCapitals(amount);
}

void TFormPrint::ReplacePageSumFunctions(std::string& text) const {
    common::ReplacePageSumFunctions(text, pageSums_);
}

void TFormPrint::BuildColumnsFromGrid() {
    if (!grid_) return;
    // Column widths are scaled by the ratio of one sample text measured at the two font sizes. If
    // the sample is 72 wide at the grid's size and 96 at the print size, a column of 90 becomes
    // 120.
    vcl::TCanvas measure;
    measure.Font().SetSize(grid_->FontSize());
    const int gridWidth = measure.TextWidth("测试字体宽度");
    measure.Font().SetSize(font_.Size());
    const double factor = gridWidth > 0 ? double(measure.TextWidth("测试字体宽度")) / gridWidth : 1;

    // The old columns are copied before the list is cleared, so the user's choices can be carried
    // over below.
    TColumnItems old;
    old.Assign(columnItems_);
    FixedCols = 0;
    columnItems_.Clear();
    FixedCols = grid_->FixedCols();
    const std::vector<TPrintColumn> columns = grid_->Columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const TPrintColumn& c = columns[i];
        TColumnItem& item = columnItems_.Add();
        item.Caption = c.Caption;
        item.Width = static_cast<int>(std::lround(c.Width * factor));
        item.Alignment = c.Alignment;
        item.Key = c.Key;
        item.DataType = c.DataType;
        item.DataDec = c.DataDec;
        item.GridColumn = grid_->GridColumn(static_cast<int>(i));
        item.Font.Assign(font_);
        item.CaptionFont.Assign(font_);
        // Columns are matched by caption, and the first match wins, so two columns with the same
        // caption both take the first one's settings. Width, alignment and fonts come from the
        // grid and the print font instead.
        for (int k = 0; k < old.Count(); ++k) {
            const TColumnItem& was = old.Items(k);
            if (was.Caption != item.Caption) continue;
            item.FootValueType = was.FootValueType;
            item.Print = was.Print;
            item.WordWrap = was.WordWrap;
            item.FootText = was.FootText;
            break;
        }
    }
}

// ---- Settings record --------------------------------------------------------------------

void TFormPrint::Loaded() {
    // Starting from a fresh record with A4 leaves usable paper settings when there is no file to
    // read.
    record_ = TGridPrintRecord();
    record_.SetPaperCode(vcl::DMPAPER_A4);
    if (!Owner()) return;
    const std::string folder = PrintFolder();
    // A component Print1 on Form1 gets the file name "Form1.Print1" in the folder. Without a
    // folder the name stays empty, and the record is neither read nor written.
    if (!folder.empty()) settingsFileName_ = folder + Owner()->Name() + "." + Name();
    ReadRecord();
    SetPrinterPaper(record_.PaperCode(), {}, static_cast<int>(record_.PaperWidth()),
                    static_cast<int>(record_.PaperLength()));
    // The metrics are read last, after the orientation and the paper have been set.
    printer_->ReadPrinterMetrics();
}

void TFormPrint::ReadRecord() {
    if (settingsFileName_.empty()) return;
    std::optional<TGridPrintRecord> read = TGridPrintRecord::ReadFile(settingsFileName_);
    if (!read) return;
    record_ = *read;
    SetOrientation(record_.Landscape() ? vcl::poLandscape : vcl::poPortrait);
    Page().LeftMargin = static_cast<int>(std::lround(record_.LeftMargin()));
    Page().RightMargin = static_cast<int>(std::lround(record_.RightMargin()));
    Page().TopMargin = static_cast<int>(std::lround(record_.TopMargin()));
    Page().BottomMargin = static_cast<int>(std::lround(record_.BottomMargin()));
    printer_->SetPage(Page());
    // The mask keeps bits 0 to 8, one for each of the nine options.
    Option = TOption::FromBits(record_.Options() & 0x1ff);
    UserMarkDesc = record_.UserMarkDesc();
    UserMarkPic = record_.UserMarkPic();
    WordOffsetX = record_.WordOffsetX();
    WordOffsetY = record_.WordOffsetY();
    // A record without a font size keeps the size already set.
    if (record_.FontSize() > 0) font_.SetSize(record_.FontSize());
    SchemeName = record_.SchemeName();

    const std::string position = record_.GridPosition();
    std::vector<int> values;
    if (position.find(';') != std::string::npos && position.find(';') > 0 &&
        SplitIntegers(position, values, 2) && values.size() == 2) {
        CachedGridLeft = values[0];
        CachedGridTop = values[1];
        // Tenths of a millimetre become device dots and then pixels: 254 is 25.4 mm, and if that
        // is 600 dots with 6 dots to a pixel, the result is 100.
        GridLeft = static_cast<int>(std::lround(double(printer_->MmToDeviceX(values[0] / 10.0)) /
                                                printer_->ScreenToDeviceX(1)));
        GridTop = static_cast<int>(std::lround(double(printer_->MmToDeviceY(values[1] / 10.0)) /
                                               printer_->ScreenToDeviceY(1)));
    }
    const std::string rows = record_.HeaderAndRows();
    if (rows.find(';') != std::string::npos && rows.find(';') > 0) {
        values.clear();
        // The result is ignored on purpose of partial use: "50;0;x;20" sets the two header heights
        // and leaves the other two fields alone. At most four values come back, which keeps the
        // index inside targets.
        SplitIntegers(rows, values, 4);
        int* targets[] = {&FirstHeaderHeight, &SecondHeaderHeight, &RowSpacing, &RowsPerPage};
        for (std::size_t i = 0; i < values.size(); ++i) *targets[i] = values[i];
        // PrintRowCount follows only a complete set with a real row count, since values below 2
        // mean automatic.
        if (values.size() == 4 && RowsPerPage > 1) PrintRowCount = RowsPerPage;
    }
}

void TFormPrint::WriteRecord() {
    if (base::Trim(settingsFileName_).empty()) return;
    // This runs while the component is being destroyed, so a base::Exception from saving must end
    // here.
    try {
        // A cached position below 1 is not known yet, so it is worked out from the pixel position,
        // the reverse of ReadRecord but cut off instead of rounded.
        if (CachedGridLeft < 1 && GridLeft > 0)
            CachedGridLeft = static_cast<int>(double(printer_->ScreenToDeviceX(GridLeft)) /
                                              printer_->MmToDeviceX(1) * 10);
        if (CachedGridTop < 1 && GridTop > 0)
            CachedGridTop = static_cast<int>(double(printer_->ScreenToDeviceY(GridTop)) /
                                             printer_->MmToDeviceY(1) * 10);
        record_.SetLandscape(orientation_ == vcl::poLandscape);
        record_.SetMargins(Page().LeftMargin, Page().RightMargin, Page().TopMargin,
                           Page().BottomMargin);
        record_.SetOptions(static_cast<unsigned>(Option.Bits()));
        record_.SetUserMarkDesc(UserMarkDesc);
        record_.SetUserMarkPic(UserMarkPic);
        record_.SetWordOffsets(WordOffsetX, WordOffsetY);
        record_.SetFontSize(font_.Size());
        record_.SetGridPosition(base::IntToStr(CachedGridLeft) + ";" +
                                base::IntToStr(CachedGridTop));
        // The order must match the targets in ReadRecord. Untouched settings are written as
        // "-1;-1;-1;-1" and read back as automatic.
        record_.SetHeaderAndRows(base::IntToStr(FirstHeaderHeight) + ";" +
                                 base::IntToStr(SecondHeaderHeight) + ";" +
                                 base::IntToStr(RowSpacing) + ";" + base::IntToStr(RowsPerPage));
        record_.SetSchemeName(SchemeName);
        record_.WriteFile(settingsFileName_);
    } catch (const base::Exception&) {
        // A record that cannot be written leaves the file as it was.
    }
}

}  // namespace common

namespace common {

// Converts the values in place, so it may run only once after a named scheme is copied in; a
// second run would treat pixels as tenths of a millimetre.
void TFormPrint::SchemeUnitsToScreen() {
    auto toScreenX = [this](int tenths) {
        return static_cast<int>(std::lround(double(printer_->MmToDeviceX(tenths * 0.1)) /
                                            printer_->ScreenToDeviceX(1)));
    };
    auto toScreenY = [this](int tenths) {
        return static_cast<int>(std::lround(double(printer_->MmToDeviceY(tenths * 0.1)) /
                                            printer_->ScreenToDeviceY(1)));
    };
    for (int i = 0; i < otherItems_.Count(); ++i) {
        otherItems_.Items(i).Left = toScreenX(otherItems_.Items(i).Left);
        otherItems_.Items(i).Top = toScreenY(otherItems_.Items(i).Top);
    }
    for (int i = 0; i < columnItems_.Count(); ++i)
        columnItems_.Items(i).Width = toScreenX(columnItems_.Items(i).Width);
}

void TFormPrint::ApplyScheme(bool named) {
    TFormPrint* copy = SchemeCopy();
    // Without a scheme copy the current items and columns stay as they are.
    if (!copy) return;
    AutoPosition = false;
    otherItems_.Assign(copy->OtherItems());
    columnItems_.Assign(copy->ColumnItems());
    SumRowCountBottom = copy->SumRowCountBottom;
    AutoPosition = copy->AutoPosition;
    // Only named schemes hold tenths of a millimetre; other copies are already in pixels and must
    // not be converted.
    if (named) SchemeUnitsToScreen();
}

}  // namespace common
