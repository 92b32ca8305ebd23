/*
 * Turns the rows of a grid into vouchers on printed sheets and keeps their layout in a settings
 * file between runs. Loaded reads that file and BeforeDestruction writes the current layout back
 * to it. Print works out how many vouchers go on a sheet and how far apart they stand, then has
 * DrawVoucher place one voucher at a time. Positions stay in the component's units until X and Y
 * turn them into printer dots. Bill mode, switched through SetOption, changes both the spacing and
 * what is drawn.
 */
#include "common/print/engine/pzprint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/print/engine/gridprintsources.h"
#include "common/print/engine/printlanguage.h"
#include "common/print/records/printfolder.h"
#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/vcl/grids.h"

namespace common {

namespace pzprint {

void TColumnItem::SetDataType(TCPDataType type) {
    dataType_ = type;
    if (type == cpString) dataDec_ = 0;
}

// The type must be set first: a new item is cpString, so SetDataDec(2) followed by
// SetDataType(cpDecimal) leaves 0 decimals.
void TColumnItem::SetDataDec(int dec) {
    dataDec_ = dataType_ == cpString ? 0 : dec;
}

}  // namespace pzprint

namespace {

// A voucher whose texts reach past its slot takes its height and this much more.
constexpr double kVoucherGap = 20;
// The font size of a component without a settings record.
constexpr int kUnrecordedFontSize = 5;

}  // namespace

TPZPrint::TPZPrint(vcl::TComponent* owner)
    : vcl::TComponent(owner), printer_(std::make_unique<TWPrinter>(nullptr)) {
    JoinPrintLanguageExchange();
    Font.SetName("Arial");
    Font.SetSize(9);
}

TPZPrint::~TPZPrint() = default;

// For a null grid, or one that is not a control, the casts give null and Font and FixedCols keep
// their values.
void TPZPrint::SetGrid(vcl::TComponent* grid) {
    grid_ = grid;
    if (auto* control = dynamic_cast<vcl::TControl*>(grid)) Font.Assign(control->Font());
    if (auto* g = dynamic_cast<vcl::TCustomGrid*>(grid)) FixedCols = g->FixedCols();
}

// Zero and negative counts pass through; Print returns without printing for them.
void TPZPrint::SetPrintRowCount(int rows) {
    printRowCount_ = std::min(rows, MaxRowCount);
}

void TPZPrint::SetOffsetLeft(int offset) {
    offsetLeft_ = offset;
    Page.LeftMargin = offset;
}

void TPZPrint::SetOffsetTop(int offset) {
    offsetTop_ = offset;
    Page.TopMargin = offset;
}

void TPZPrint::SetOption(std::uint8_t option) {
    option_ = option;
    if (option & pzprint::IsBill) {
        // Other bits passed along with IsBill are dropped, so 0x42 is stored as 0x40.
        option_ = pzprint::IsBill;
        Units = MM;
        WordOffsetX = 0;
        WordOffsetY = 0;
        Page.PaperSize = qrpDefault;
        Pen.SetWidth(0);
    } else if (recordRead_ && !ComponentState().Contains(vcl::csDesigning)) {
        ApplyRecordLayout();
    }
}

void TPZPrint::ApplyRecordLayout() {
    option_ = record_->Option;
    WordOffsetX = record_->WordOffsetX;
    WordOffsetY = record_->WordOffsetY;
    Page = record_->Page;
}

// Font heights are in pixels, so each is scaled to units before it is added to the text's Top; abs
// is needed because a TFont height is normally negative.
double TPZPrint::VoucherHeight() const {
    const double unitsPerPixel = Page.Width / UnitsToPixels(Page.Width, Units);
    double height = 0;
    for (const pzprint::TOtherItem& item : OtherItems)
        height = std::max(height, item.Top + std::abs(item.Font.Height()) * unitsPerPixel);
    return height;
}

int TPZPrint::DJCounts() const {
    if (option_ & pzprint::IsBill) return djCounts_;
    const double height = VoucherHeight();
    // With DJOffSet 130 and a page length of 297, a voucher 100 high gets a slot of 130 and two
    // fit. One exactly 130 high is not below DJOffSet, so its slot is 150 and one fits.
    const double slot = height < DJOffSet ? DJOffSet : height + kVoucherGap;
    return slot > 0 ? static_cast<int>(Page.Length / slot) : 0;
}

void TPZPrint::Loaded() {
    recordRead_ = false;
    if (ComponentState().Contains(vcl::csDesigning) || !Owner()) return;
    const std::string folder = SprintFolder();
    if (folder.empty()) return;
    // The owner's name is part of the file name, so components of the same name on differently
    // named forms keep separate settings.
    settingsFileName_ = folder + Owner()->Name() + "." + Name();
    const Bytes bytes = ReadFileBytes(settingsFileName_);
    if (bytes.empty()) {
        Font.SetSize(kUnrecordedFontSize);
        return;
    }
    record_ = TPZPrintRecord::FromBytes(bytes);
    if (!record_) return;
    // Page is copied before SetOption because bill mode then resets its paper size; the word
    // offsets are copied afterwards, so the recorded ones replace bill mode's zeros.
    Page = record_->Page;
    SetOption(record_->Option);
    UserMarkDesc = record_->UserMarkDesc;
    UserMarkPic = record_->UserMarkPic;
    WordOffsetX = record_->WordOffsetX;
    WordOffsetY = record_->WordOffsetY;
    DJOffSet = record_->DJOffSet;
    GridLineHeight = record_->GridLineHeight;
    SetPrintRowCount(record_->PrintRowCount);
    GridTitleColor = record_->GridTitleColor;
    GridLineColor = record_->GridLineColor;
    Font.SetSize(static_cast<int>(std::lround(record_->FontSize)));
    RecordFlag = record_->Flag;
    RecordText = record_->Text;
    // Set last: while it is false, the SetOption call above takes the option as passed instead of
    // going to ApplyRecordLayout.
    recordRead_ = true;
}

void TPZPrint::BeforeDestruction() {
    if (!ComponentState().Contains(vcl::csDesigning)) WriteRecord();
}

void TPZPrint::WriteRecord() const {
    // The name is empty unless Loaded found an owner and a folder outside design mode, and then
    // nothing is written.
    if (settingsFileName_.empty()) return;
    TPZPrintRecord r;
    // Carries over the part of the record that was read but has no field in this component.
    if (record_) r.Kept = record_->Kept;
    r.Page = Page;
    r.WordOffsetX = WordOffsetX;
    r.WordOffsetY = WordOffsetY;
    r.Option = option_;
    r.UserMarkDesc = UserMarkDesc;
    r.UserMarkPic = UserMarkPic;
    r.DJOffSet = DJOffSet;
    r.GridLineHeight = GridLineHeight;
    r.PrintRowCount = printRowCount_;
    r.GridTitleColor = GridTitleColor;
    r.GridLineColor = GridLineColor;
    r.FontSize = Font.Size();
    r.Flag = RecordFlag;
    r.Text = RecordText;
    WriteFileBytes(settingsFileName_, r.ToBytes());
}

// Millimetres over 25.4 are inches, times dots per inch: 10 mm at 300 gives 118.11, rounded to
// 118. Y does the same with the vertical resolution, which may differ.
int TPZPrint::X(double units) const {
    return static_cast<int>(std::lround(UnitsToMm(units, Units) * printer_->ResolutionX() / 25.4));
}

int TPZPrint::Y(double units) const {
    return static_cast<int>(std::lround(UnitsToMm(units, Units) * printer_->ResolutionY() / 25.4));
}

void TPZPrint::Print() {
    std::unique_ptr<TPrintGridSource> source = MakeGridPrintSource(grid_);
    if (!source || printRowCount_ < 1) return;
    TWPage margins;
    // The printer's page takes tenths of a millimetre, so 12.5 mm becomes 125.
    margins.LeftMargin = static_cast<int>(std::lround(UnitsToMm(Page.LeftMargin, Units) * 10));
    margins.TopMargin = static_cast<int>(std::lround(UnitsToMm(Page.TopMargin, Units) * 10));
    margins.RightMargin = static_cast<int>(std::lround(UnitsToMm(Page.RightMargin, Units) * 10));
    margins.BottomMargin = static_cast<int>(std::lround(UnitsToMm(Page.BottomMargin, Units) * 10));
    printer_->SetPage(margins);
    printer_->SetOrientation(Page.Orientation);
    printer_->SetReportTitle(ReportTitle);
    // At least 1, because the loop below divides by it and DJCounts can be 0.
    const int perSheet = std::max(1, DJCounts());
    const double height = VoucherHeight();
    const double slot =
        (option_ & pzprint::IsBill) || height < DJOffSet ? DJOffSet : height + kVoucherGap;
    const int rows = source->DataRowCount();
    // Rounds up: 15 rows at 7 to a voucher make 3. A grid without rows still gives one voucher.
    const int vouchers = std::max(1, (rows + printRowCount_ - 1) / printRowCount_);
    if (!printer_->BeginDoc()) return;
    for (int v = 0; v < vouchers; ++v) {
        if (v > 0 && v % perSheet == 0) printer_->NewPage();
        // Rows count from 1. With 7 rows to a voucher and 2 vouchers to a sheet, v = 2 starts at
        // row 15, at the top of page 2.
        DrawVoucher(*source, v * printRowCount_ + 1, slot * (v % perSheet), v / perSheet + 1);
    }
    printer_->EndDoc();
}

void TPZPrint::DrawVoucher(TPrintGridSource& source, int firstRow, double origin, int pageNumber) {
    const bool bill = option_ & pzprint::IsBill;
    auto applyFont = [this](const vcl::TFont& font) {
        vcl::TFont& f = printer_->Font();
        f.Assign(font);
        f.SetPixelsPerInch(printer_->ResolutionY());
        // The size is set again after the resolution so that the pixel height is worked out for
        // the printer; 9 points at 600 dots per inch is 75 pixels.
        f.SetSize(font.Size());
    };
    printer_->SetTransparentBk();
    for (const pzprint::TOtherItem& item : OtherItems) {
        if (!item.Print) continue;
        // A linked component's text takes precedence over the item's own, and a date or page
        // number replaces either.
        std::string text = item.Component ? ControlText(item.Component) : item.Text;
        if (item.DataType == ptDate) text = base::DateToStr(base::Date());
        if (item.DataType == ptPageNumber) text = "第 " + std::to_string(pageNumber) + " 页";
        applyFont(item.Font);
        printer_->TextOut(X(item.Left), Y(origin + item.Top), text);
    }

    // The line grid: a title row of captions and PrintRowCount lines below it; on a bill
    // the form has its own captions and lines, and only the values are printed.
    applyFont(Font);
    const double lineHeight = GridLineHeight > 0
                                  ? GridLineHeight
                                  : (std::abs(Font.Height()) + 2 * WordOffsetY) * Page.Width /
                                        UnitsToPixels(Page.Width, Units);
    const std::vector<TPrintColumn> columns = source.Columns();
    // Gives the grid's own column number for the first matching key, or -1, which leaves the
    // column without values.
    auto gridColumnOf = [&](const std::string& name) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].Key == name) return source.GridColumn(static_cast<int>(i));
        return -1;
    };
    // Outside bill mode the captions take up the first line, so the values start one line lower.
    const double top = origin + GridTop + (bill ? 0 : lineHeight);
    double left = GridLeft;
    printer_->Pen().SetWidth(bill ? 0 : std::max(1, Pen.Width()));
    for (const pzprint::TColumnItem& column : ColumnItems) {
        if (!column.Print) {
            // An unprinted column still takes its width, so the columns to its right stay in
            // place.
            left += column.Width;
            continue;
        }
        // Both edges are rounded from the running sum, so neighbouring columns share the same dot
        // and rounding errors do not add up.
        const int x1 = X(left), x2 = X(left + column.Width);
        const int pad = X(WordOffsetX);
        if (!bill) {
            const int y1 = Y(origin + GridTop), y2 = Y(top + lineHeight * printRowCount_);
            printer_->TextOutCenter((x1 + x2) / 2, Y(origin + GridTop + WordOffsetY),
                                    column.Caption);
            printer_->MoveTo(x1, y1);
            printer_->LineTo(x2, y1);
            printer_->LineTo(x2, y2);
            printer_->LineTo(x1, y2);
            printer_->LineTo(x1, y1);
        }
        const int gridColumn = gridColumnOf(column.FieldName);
        for (int line = 0; line < printRowCount_; ++line) {
            const int row = firstRow + line;
            const int y = Y(top + lineHeight * line + WordOffsetY);
            if (!bill && ((option_ & pzprint::PrintGridLine) || line == 0)) {
                printer_->MoveTo(x1, Y(top + lineHeight * line));
                printer_->LineTo(x2, Y(top + lineHeight * line));
            }
            // Checked after the rule is drawn, so a last voucher that runs out of rows keeps its
            // empty lines.
            if (row > source.DataRowCount() || gridColumn < 0) continue;
            const std::string value = source.CellText(gridColumn, row);
            if (column.Alignment == paRight)
                printer_->TextOutRight(x2 - pad, y, value);
            else if (column.Alignment == paCenter)
                printer_->TextOutCenter((x1 + x2) / 2, y, value);
            else
                printer_->TextOut(x1 + pad, y, value);
        }
        left += column.Width;
    }
    printer_->RestoreBkMode();
}

}  // namespace common
