// How fast the grids are with many rows: the painting of one page of a 100,000 by 20 string
// grid after scrolling a page (only the cells shown are painted), its median over many pages
// with the spread, and the opening of a data grid over a 100,000-row client data set (linking
// it and painting its first page).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/controls/gridlayout.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thstringgrid.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/paintto.h"

using namespace common;
using Clock = std::chrono::steady_clock;

namespace {

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

constexpr int Rows = 100000;
constexpr int Cols = 20;

// The times of a sample, sorted: the median and the spread about it.
struct Spread {
    std::vector<double> sorted;
    double At(double share) const {
        return sorted[static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1) +
                                               0.5)];
    }
    double Median() const { return At(0.5); }
};

constexpr int Pages = 200;

// The times of scrolling to another page and painting it, for a grid of the size given.
Spread StringGridPagePaint(vcl::TForm& form, int width, int height) {
    auto* grid = new TTHStringGrid(&form);
    grid->SetParent(&form);
    grid->SetBounds(0, 0, width, height);
    grid->SetColCount(Cols);
    grid->SetRowCount(Rows + 1);
    for (int c = 0; c < Cols; ++c) {
        TGridCol* col = grid->GridCols().Items(c);
        col->SetColName("Col" + std::to_string(c));
        col->SetCaption(c % 2 ? "金额.借方" : "金额.贷方");
        if (c >= 2) {
            col->SetDataTypePro(c % 3 ? dpDecimal : dpCurrency);
            col->SetDataWidth(15);
            col->SetDataDec(2);
        }
    }
    for (int r = 1; r <= Rows; ++r)
        for (int c = 0; c < Cols; ++c)
            grid->SetCells(c, r, c < 2 ? "资产" + std::to_string(r) : std::to_string(r * c) + ".5");
    form.Show();
    vcl::TBitmap page;
    vcl::PaintTo(*grid, page, false);
    std::vector<double> times;
    for (int i = 0; i < Pages; ++i) {
        int top = 1 + (i * 997) % (Rows - 100);
        auto start = Clock::now();
        grid->SetTopRow(top);
        // The grid's own painting; its scroll bars are the window system's.
        vcl::PaintTo(*grid, page, false);
        times.push_back(Milliseconds(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    delete grid;
    return {times};
}

double DataGridOpen(vcl::TForm& form) {
    data::TClientDataSet dataSet;
    dataSet.FieldDefs().Add("kpbh", data::ftString, 10);
    dataSet.FieldDefs().Add("zcmc", data::ftString, 30);
    dataSet.FieldDefs().Add("yz", data::ftFloat);
    dataSet.CreateDataSet();
    for (int r = 0; r < Rows; ++r) {
        dataSet.Append();
        dataSet.FieldByName("kpbh").SetAsString(std::to_string(100000 + r));
        dataSet.FieldByName("zcmc").SetAsString("资产" + std::to_string(r));
        dataSet.FieldByName("yz").SetAsFloat(r * 10.25);
        dataSet.Post();
    }
    dataSet.First();
    data::TDataSource source;
    source.SetDataSet(&dataSet);
    auto* grid = new TTHDBGrid(&form);
    grid->SetName("BenchDBGrid");
    grid->SetParent(&form);
    grid->SetBounds(0, 0, 1200, 760);
    vcl::TBitmap page;
    vcl::PaintTo(*grid, page, false);
    auto start = Clock::now();
    grid->SetDataSource(&source);
    vcl::PaintTo(*grid, page, false);
    double ms = Milliseconds(Clock::now() - start);
    grid->SetDataSource(nullptr);
    delete grid;
    return ms;
}

}  // namespace

int main() {
    GblAutoSaveGridFormat = false;
    vcl::Application->Initialize();
    vcl::TForm form(nullptr);
    form.SetName("FormBench");
    form.SetBounds(0, 0, 1220, 780);
    // A report form's grid on a 1024 x 768 screen, and one filling a large window.
    for (auto [width, height] : {std::pair{1000, 560}, {1200, 760}}) {
        const Spread page = StringGridPagePaint(form, width, height);
        std::printf(
            "string grid %d x %d in %d x %d pixels: a page scrolled and painted in %.2f ms, the "
            "median of %d pages (least %.2f, quartiles %.2f-%.2f, 90th %.2f, most %.2f)%s\n",
            Rows, Cols, width, height, page.Median(), Pages, page.At(0), page.At(0.25),
            page.At(0.75), page.At(0.9), page.At(1), page.Median() < 5 ? "" : "  [over 5 ms]");
    }
    double open = DataGridOpen(form);
    std::printf("data grid over %d records: opened in %.2f ms%s\n", Rows, open,
                open < 200 ? "" : "  [over 200 ms]");
    return 0;
}
