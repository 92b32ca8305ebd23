#pragma once

#include "common/controls/thdbgrid.h"
#include "common/print/preview/wprinter.h"
#include "paydesk/reports/paysliplayout.h"
#include "platform/data/dataset.h"

namespace paydesk {

// Draws the pay slips of the slip rows through the page printer, whose output (preview or
// printer) the caller has chosen: the grid's columns of 5 pixels or more in their order, each
// a cell of its title over its value, as strips (style 0) or as sealed labels with the outer
// items on a line of their own (style 1). A row without employee code is not printed; with
// "按部门分页" each department starts a page under a header of its name, head count (from
// `headCounts`, bmdm and RS) and pay date. Nothing is drawn for empty slip rows.
void PrintPaySlips(common::TTHDBGrid& grid, data::TDataSet& slips, data::TDataSet& headCounts,
                   common::TWPrinter& printer, const reports::TPaySlipLayout& layout);

}  // namespace paydesk
