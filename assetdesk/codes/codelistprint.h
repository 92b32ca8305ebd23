#pragma once

#include <string>
#include <vector>

#include "common/controls/thdbgrid.h"
#include "common/print/engine/formprint.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/printer.h"

namespace assetdesk {

// A printed column of a code list: the listing's column, its title and screen width.
struct TListColumn {
    std::string Field;
    std::string Title;
    int Width = 100;
};

// The print-out of a code window's list: the listing statement's rows in a hidden grid with
// titled columns, printed by the grid print engine with the window's title, "单位:" and the
// unit's name, "打印人:" and the operator's name, the page number and the date. An empty
// listing (or one whose statement fails) prints nothing.
class TCodeListPrint {
public:
    // The hidden grid is named "DBGridPrint" and the engine "FormPrint", each followed by the
    // name, so that a window can hold several print-outs.
    TCodeListPrint(vcl::TComponent* owner, const std::string& name, std::string title,
                   vcl::TPrinterOrientation orientation, int rowsPerPage,
                   std::vector<TListColumn> columns);

    // Reads the listing and previews or prints it; from a menu the print set-up dialog comes
    // first and must be confirmed.
    void Run(const std::string& listing, bool preview, bool withSetup);

    common::TFormPrint& Engine() { return *engine_; }
    data::TClientDataSet& Rows() { return rows_; }

private:
    std::string title_;
    std::vector<TListColumn> columns_;
    data::TClientDataSet rows_;
    data::TDataSource source_;
    common::TTHDBGrid* grid_ = nullptr;
    common::TFormPrint* engine_ = nullptr;
};

}  // namespace assetdesk
