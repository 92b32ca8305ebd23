#pragma once

#include <string>
#include <vector>

#include "assetdesk/reports/forms/formreportbase.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/tests/printedpages.h"
#include "common/controls/thstringgrid.h"

// What the report windows' tests read: the open report of a name, a grid's column below its
// header, and the report printed to a PDF and read back.
namespace assetdesk::testing {

template <class T = vcl::TCustomForm>
T* Window(TMainForm& main, const char* name) {
    for (int i = 0; i < main.MDIChildCount(); ++i)
        if (main.MDIChildren(i)->Name() == name) return dynamic_cast<T*>(main.MDIChildren(i));
    return nullptr;
}

inline std::vector<std::string> Column(common::TTHStringGrid& grid, const char* name) {
    std::vector<std::string> cells;
    const int c = grid.ColumnIndexByName(name);
    for (int r = 1; r < grid.RowCount(); ++r) cells.push_back(grid.Cells(c, r));
    return cells;
}

inline std::string Printed(TFormReportBase& report, const std::string& name) {
    std::string pdf;
    PrintToPdf(*report.FormPrint, name, &pdf);
    return PdfText(pdf);
}

}  // namespace assetdesk::testing
