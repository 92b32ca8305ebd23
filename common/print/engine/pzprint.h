#pragma once

// The voucher print component: the layout of printed vouchers for one grid of its form (the
// voucher's columns, the texts placed on it, lines per voucher, how far apart vouchers stand
// on a sheet, paper and margins), kept in a 336-byte settings record in the "Sprint" folder.
// In bill mode (IsBill) it prints onto pre-printed forms: lengths are millimetres, cells
// have no padding, and neither lines nor captions are drawn, only the values and texts.
// Print draws the grid's rows as vouchers through the component's page printer.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "common/print/engine/otheritems.h"
#include "common/print/engine/printgridsource.h"
#include "common/print/records/pzprintrecord.h"
#include "common/print/records/sprintpage.h"
#include "common/print/preview/wprinter.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"

namespace common {

namespace pzprint {

enum : std::uint8_t {
    PrintGridFirstLine = 1 << 0,
    PrintGridLine = 1 << 1,
    PrintSplitLine = 1 << 2,
    ThickFrame = 1 << 3,
    ThinFrame = 1 << 4,
    TavoMark = 1 << 5,
    IsBill = 1 << 6,
};

enum TCPDataType { cpString, cpDecimal, cpCurrency };

class TColumnItem {
public:
    std::string Caption;
    std::string FieldName;  // the grid column's name
    double Width = 0;       // in the component's units
    TPAlignment Alignment = paLeft;
    bool WordWrap = false;
    bool Print = true;
    TCPDataType DataType() const { return dataType_; }
    // cpString clears DataDec.
    void SetDataType(TCPDataType type);
    int DataDec() const { return dataDec_; }
    // Stays 0 while the type is cpString.
    void SetDataDec(int dec);

private:
    TCPDataType dataType_ = cpString;
    int dataDec_ = 0;
};

struct TOtherItem {
    std::string Caption;
    std::string Text;
    double Left = 0;  // in the component's units, from the voucher's top-left corner
    double Top = 0;
    vcl::TFont Font;
    TPDataType DataType = ptNormal;
    bool Print = true;
    bool WordWrap = false;
    int Width = 0;
    vcl::TComponent* Component = nullptr;
};

}  // namespace pzprint

class TPZPrint : public vcl::TComponent {
public:
    static constexpr int MaxRowCount = 61;

    explicit TPZPrint(vcl::TComponent* owner);
    ~TPZPrint() override;
    void BeforeDestruction() override;

    vcl::TComponent* Grid() const { return grid_; }
    // Takes the grid's font and fixed columns.
    void SetGrid(vcl::TComponent* grid);
    std::deque<pzprint::TColumnItem> ColumnItems;
    std::deque<pzprint::TOtherItem> OtherItems;
    double GridLeft = 0;
    double GridTop = 0;
    vcl::TColor GridTitleColor = 0;
    vcl::TColor GridLineColor = 0;
    vcl::TFont Font;
    vcl::TPen Pen;
    double WordOffsetX = 1.0;
    double WordOffsetY = 1.0;
    std::uint8_t Option() const { return option_; }
    // Bill mode keeps only IsBill and sets millimetres, no padding, the printer's default
    // paper and a pen of width 0; leaving it brings the recorded layout back when a record
    // was read.
    void SetOption(std::uint8_t option);
    int PrintRowCount() const { return printRowCount_; }
    void SetPrintRowCount(int rows);  // never above 61
    double GridLineHeight = 0;
    double DJOffSet = 130.0;
    // Vouchers per sheet: in bill mode the value set; otherwise the page length over a slot
    // of DJOffSet, or of the voucher's height + 20 when it is not below DJOffSet.
    int DJCounts() const;
    void SetDJCounts(int count) { djCounts_ = count; }
    int FixedCols = 0;
    int OffsetLeft() const { return offsetLeft_; }
    int OffsetTop() const { return offsetTop_; }
    // Also the page's left and top margin.
    void SetOffsetLeft(int offset);
    void SetOffsetTop(int offset);
    std::string UserMarkPic;
    std::string UserMarkDesc;
    std::string ReportTitle;
    bool PrintIfEmpty = false;
    bool SnapToGrid = false;
    bool ShowProgress = false;
    TSPrintPage Page;
    TQRUnit Units = MM;
    TPrinterSet PrinterSettings;
    int HelpContext = 0;
    bool RecordFlag = false;
    std::string RecordText;

    // The lowest bottom among the texts placed on the voucher, in the units; 0 without texts.
    double VoucherHeight() const;

    // Reads the settings record; without one the font size becomes 5.
    void Loaded();
    bool RecordRead() const { return recordRead_; }
    const std::string& SettingsFileName() const { return settingsFileName_; }

    // Prints the grid's rows, PrintRowCount to a voucher and DJCounts vouchers to a sheet,
    // through Printer() (onto the process's printer, or into a preview).
    void Print();
    TWPrinter& Printer() { return *printer_; }

private:
    void WriteRecord() const;
    void ApplyRecordLayout();
    void DrawVoucher(TPrintGridSource& source, int firstRow, double originMm, int pageNumber);
    int X(double units) const;
    int Y(double units) const;

    std::unique_ptr<TWPrinter> printer_;
    vcl::TComponent* grid_ = nullptr;
    std::uint8_t option_ = 63;
    int printRowCount_ = 7;
    int djCounts_ = 0;
    int offsetLeft_ = 0;
    int offsetTop_ = 0;
    bool recordRead_ = false;
    std::string settingsFileName_;
    std::optional<TPZPrintRecord> record_;
};

}  // namespace common
