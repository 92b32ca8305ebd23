/*
 * Prints a code list from a listing statement. The constructor builds a data set, a hidden grid
 * over it and a print engine with its heading items; Run then loads the rows, shapes the grid to
 * the columns present and hands it to the engine. The heading items are addressed by position, so
 * the order they are added in is shared between the two.
 */
#include "assetdesk/codes/codelistprint.h"

#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/session.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/vcl/controls.h"

namespace assetdesk {

TCodeListPrint::TCodeListPrint(vcl::TComponent* owner, const std::string& name, std::string title,
                               vcl::TPrinterOrientation orientation, int rowsPerPage,
                               std::vector<TListColumn> columns)
    : title_(std::move(title)), columns_(std::move(columns)) {
    common::BindToProvider(rows_, &TDataModuleConnect::Instance().Connection(), "ProviderSelect");
    source_.SetDataSet(&rows_);
    // The grid and the engine are created with the window as owner, which frees them; the members
    // are plain pointers to them.
    grid_ = new common::TTHDBGrid(owner);
    grid_->SetName("DBGridPrint" + name);
    if (auto* parent = dynamic_cast<vcl::TWinControl*>(owner)) grid_->SetParent(parent);
    grid_->SetVisible(false);
    grid_->SetDataSource(&source_);
    engine_ = new common::TFormPrint(owner);
    engine_->SetName("FormPrint" + name);
    engine_->SetOrientation(orientation);
    engine_->RowsPerPage = rowsPerPage;
    // Leaves room above the grid for the heading items, which stand at 8 and 40.
    engine_->GridTop = 60;
    struct Item {
        common::TPDataType Kind;
        int Left;
        int Top;
    };
    // The order fixes the indexes: 0 title, 1 page number, 2 company, 3 operator, 4 date. Run
    // writes its texts to 0, 2 and 3, so an item inserted earlier would shift them.
    for (const Item& item : {Item{common::ptTitle, 240, 8}, Item{common::ptPageNumber, 440, 40},
                             Item{common::ptCompany, 0, 40}, Item{common::ptPrintMan, 200, 40},
                             Item{common::ptDate, 330, 40}}) {
        common::TOtherItem& added = engine_->OtherItems().Add();
        added.DataType = item.Kind;
        added.Left = item.Left;
        added.Top = item.Top;
    }
    common::TOtherItem& heading = engine_->OtherItems().Items(0);
    heading.Font.SetName("楷体_GB2312");
    heading.Font.SetHeight(20);
    heading.Font.SetColor(vcl::clBlue);
}

void TCodeListPrint::Run(const std::string& listing, bool preview, bool withSetup) {
    // The previous listing is closed first, so a request that fails leaves no old rows to print.
    rows_.Close();
    try {
        rows_.SetData(rows_.DataRequest(data::Variant(listing)));
    } catch (const std::exception&) {
        return;
    }
    if (rows_.RecordCount() == 0) return;
    // The listing of an edition may leave out columns of another.
    grid_->Columns().Clear();
    for (const TListColumn& c : columns_) {
        // A column whose field the listing lacks is left out of the print-out.
        if (!rows_.FindField(c.Field)) continue;
        common::TColumn* column = grid_->Columns().Add();
        column->Title().SetCaption(c.Title);
        column->SetFieldName(c.Field);
        column->SetWidth(c.Width);
    }
    grid_->RebuildColumnDefinitions();
    engine_->SetGrid(grid_);
    engine_->OtherItems().Items(0).Text = title_;
    // The unit and operator are read at each run, so the print-out names those of the current
    // session.
    engine_->OtherItems().Items(2).Text = "单位:" + Session().GszUnitName;
    engine_->OtherItems().Items(3).Text = "打印人:" + Session().GOperator.Name;
    // Cancelling the set-up ends the run before anything is prepared.
    if (withSetup && !engine_->PrintSetup()) return;
    engine_->PreparePrint();
    if (preview)
        engine_->Preview();
    else
        engine_->Print();
}

}  // namespace assetdesk
