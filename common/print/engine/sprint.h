#pragma once

// The list print component: the layout of a printed list for one grid of its form (columns,
// texts around the grid, paper and margins, options), kept in a 392-byte settings record in
// the "Sprint" folder. It prints nothing itself; the grid print engine prints lists.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "common/print/engine/otheritems.h"
#include "common/print/engine/printgridsource.h"
#include "common/print/records/sprintpage.h"
#include "common/print/records/sprintrecord.h"
#include "common/print/preview/wprinter.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"

namespace common {

namespace sprint {

// Items hold fonts, which are not copied; the lists never move them.

// The members of the option set, bit n the n-th.
enum : std::uint16_t {
    PrintGridFirstLine = 1 << 0,
    PrintGridLine = 1 << 1,
    ThickFrame = 1 << 2,
    ThinFrame = 1 << 3,
    TavoMark = 1 << 4,
    FullPage = 1 << 5,
    GridCenter = 1 << 6,
    BlackColorFont = 1 << 7,
    FullPageCol = 1 << 8,
};

struct TColumnItem {
    std::string ColName;
    std::string Caption;
    int Width = 0;
    TPAlignment Alignment = paLeft;
    bool WordWrap = false;
    vcl::TFont Font;
    vcl::TFont CaptionFont;
};

struct TOtherItem {
    std::string Caption;
    std::string Text;
    int Left = 0;
    int Top = 0;
    vcl::TFont Font;
    TPDataType DataType = ptNormal;
    vcl::TComponent* Component = nullptr;
};

}  // namespace sprint

class TSPrint : public vcl::TComponent {
public:
    static constexpr int MaxRowCount = 61;

    // Binds the first string grid, typed string grid or data grid among the owner's components.
    explicit TSPrint(vcl::TComponent* owner);
    void BeforeDestruction() override;

    vcl::TComponent* Grid() const { return grid_; }
    // Takes the grid's top within its form as GridTop and its fixed columns.
    void SetGrid(vcl::TComponent* grid);
    std::deque<sprint::TColumnItem> ColumnItems;
    std::deque<sprint::TOtherItem> OtherItems;
    int GridLeft = 0;
    int GridTop = 0;  // pixels of the report page
    vcl::TFont Font;
    vcl::TPen Pen;
    int WordOffsetX = 3;
    int WordOffsetY = 3;
    std::uint16_t Option = 31;
    // Rows per page: computed from the page while AutoPosition is on; never above 61.
    int PrintRowCount() const;
    void SetPrintRowCount(int rows);
    bool AutoPosition = true;
    int Zoom() const { return zoom_; }
    void SetZoom(int percent);  // held to 20..500
    int FixedCols = 0;
    int StartPage = 1;
    bool PrintTotalPage = true;
    bool HideTDMark = true;
    int OffsetLeft = 0;
    int OffsetTop = 0;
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
    // Kept in the record and written back; nothing gives them a meaning.
    bool RecordFlag = false;
    std::string RecordText;

    // Rows of this height fill the page: |font height| + 2 × WordOffsetY + pen width.
    int RowHeight() const;

    // Reads the settings record, when there is one; a record that cannot be read changes nothing.
    void Loaded();
    const std::string& SettingsFileName() const { return settingsFileName_; }

private:
    void WriteRecord() const;

    vcl::TComponent* grid_ = nullptr;
    int printRowCount_ = 0;
    int zoom_ = 100;
    std::string settingsFileName_;
    Bytes kept_;
};

}  // namespace common
