/*
 * Holds the print layout of one grid and carries its settings from one run to the next. The
 * constructor binds a grid of the owner, Loaded then lays the stored record over those values, and
 * BeforeDestruction writes the current values back. Loaded also sets settingsFileName_, and
 * WriteRecord does nothing while that name is empty, so a component that was never loaded leaves
 * no file.
 */
#include "common/print/engine/sprint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/controls/thdbgrid.h"
#include "common/controls/thstringgrid.h"
#include "common/print/engine/gridprintsources.h"
#include "common/print/engine/printlanguage.h"
#include "common/print/records/printfolder.h"
#include "platform/vcl/grids.h"

namespace common {

namespace {

// Room the page keeps below the grid for the footer line.
constexpr int kFooterRoom = 37;

}  // namespace

TSPrint::TSPrint(vcl::TComponent* owner) : vcl::TComponent(owner) {
    JoinPrintLanguageExchange();
    Font.SetName("Arial");
    Font.SetSize(9);
    if (!owner) return;
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        vcl::TComponent* c = owner->Components(i);
        if (dynamic_cast<vcl::TStringGrid*>(c) || dynamic_cast<TTHStringGrid*>(c) ||
            dynamic_cast<TTHDBGrid*>(c)) {
            SetGrid(c);
            break;
        }
    }
}

// A null grid, or one that is no control, leaves GridTop and Font as they were; FixedCols likewise
// changes only for a vcl::TCustomGrid. Taking over the font also changes RowHeight, and with it
// the computed rows per page.
void TSPrint::SetGrid(vcl::TComponent* grid) {
    grid_ = grid;
    if (auto* control = dynamic_cast<vcl::TControl*>(grid)) {
        GridTop = ControlBoundsOnForm(*control).Top;
        Font.Assign(control->Font());
    }
    if (auto* g = dynamic_cast<vcl::TCustomGrid*>(grid)) FixedCols = g->FixedCols();
}

// With a font height of -12, WordOffsetY 3 and a pen of 1 this is 12 + 6 + 1 = 19.
int TSPrint::RowHeight() const {
    return std::abs(Font.Height()) + 2 * WordOffsetY + Pen.Width();
}

int TSPrint::PrintRowCount() const {
    if (!AutoPosition) return printRowCount_;
    // In landscape the sheet's width is the side that runs down the page.
    const double height = Page.Orientation == vcl::poLandscape ? Page.Width : Page.Length;
    const int room = static_cast<int>(UnitsToPixels(height, Units)) -
                     static_cast<int>(UnitsToPixels(Page.TopMargin, Units)) -
                     static_cast<int>(UnitsToPixels(Page.BottomMargin, Units)) - GridTop -
                     kFooterRoom;
    // One pen width comes off first because n rows need n + 1 lines. A room of 500 with pen 1 and
    // rows of 19 gives 499 / 19 = 26 rows; a negative room gives 0.
    return std::clamp((room - Pen.Width()) / std::max(1, RowHeight()), 0, MaxRowCount);
}

void TSPrint::SetPrintRowCount(int rows) {
    printRowCount_ = std::min(rows, MaxRowCount);
}

void TSPrint::SetZoom(int percent) {
    zoom_ = std::clamp(percent, 20, 500);
}

void TSPrint::Loaded() {
    if (ComponentState().Contains(vcl::csDesigning) || !Owner()) return;
    const std::string folder = SprintFolder();
    if (folder.empty()) return;
    // Set before the record is read, so a missing or unreadable record still gets written on
    // destruction.
    settingsFileName_ = folder + Owner()->Name() + "." + Name();
    const std::optional<TSPrintRecord> r =
        TSPrintRecord::FromBytes(ReadFileBytes(settingsFileName_));
    if (!r) return;
    Page = r->Page;
    Option = r->Option;
    UserMarkDesc = r->UserMarkDesc;
    UserMarkPic = r->UserMarkPic;
    WordOffsetX = r->WordOffsetX;
    WordOffsetY = r->WordOffsetY;
    // A stored size of 0 or less keeps the size the constructor or SetGrid gave.
    if (r->FontSize > 0) Font.SetSize(r->FontSize);
    RecordFlag = r->Flag;
    RecordText = r->Text;
    kept_ = r->Kept;
}

void TSPrint::BeforeDestruction() {
    if (!ComponentState().Contains(vcl::csDesigning)) WriteRecord();
}

void TSPrint::WriteRecord() const {
    if (settingsFileName_.empty()) return;
    TSPrintRecord r;
    // Until a record has been read kept_ is empty, and r keeps its own initial bytes.
    if (kept_.size() == TSPrintRecord::Size) r.Kept = kept_;
    r.Page = Page;
    r.WordOffsetX = WordOffsetX;
    r.WordOffsetY = WordOffsetY;
    r.Option = Option;
    r.UserMarkDesc = UserMarkDesc;
    r.UserMarkPic = UserMarkPic;
    r.FontSize = Font.Size();
    r.Flag = RecordFlag;
    r.Text = RecordText;
    WriteFileBytes(settingsFileName_, r.ToBytes());
}

}  // namespace common
