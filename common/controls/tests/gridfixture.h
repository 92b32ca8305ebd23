#pragma once

// A form with one string grid, shown offscreen, in a temporary folder of its own (the grids
// save their layouts when destroyed).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/controls/gridlayout.h"
#include "common/controls/thstringgrid.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/forms.h"
#include "testsupport/tempfolder.h"

namespace common::testing {

// Defines the grid's columns: name, caption, type, width, decimals.
struct ColumnSpec {
    ColumnSpec(const char* name, const char* caption = "", TTHDataTypePro type = dpString,
               int dataWidth = 10, int dataDec = 0, int width = 64)
        : Name(name),
          Caption(caption),
          Type(type),
          DataWidth(dataWidth),
          DataDec(dataDec),
          Width(width) {}
    std::string Name;
    std::string Caption;
    TTHDataTypePro Type;
    int DataWidth;
    int DataDec;
    int Width;
};

class GridFormTest : public testsupport::TempFolderTest {
protected:
    void SetUp() override {
        form.reset(new vcl::TForm(nullptr));
        form->SetName("FormTest");
        form->SetBounds(0, 0, 700, 400);
        grid = new TTHStringGrid(form.get());
        grid->SetName("Grid");
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 680, 380);
    }

    void TearDown() override {
        form.reset();
        GblAutoSaveGridFormat = true;
        GszGridLayoutFile.clear();
    }

    void Define(const std::vector<ColumnSpec>& columns, int rows = 5) {
        grid->SetColCount(static_cast<int>(columns.size()));
        grid->SetRowCount(rows);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            TGridCol* col = grid->GridCols().Items(static_cast<int>(i));
            const ColumnSpec& c = columns[i];
            col->SetColName(c.Name);
            col->SetCaption(c.Caption.empty() ? c.Name : c.Caption);
            col->SetDataTypePro(c.Type);
            col->SetDataWidth(c.DataWidth);
            col->SetDataDec(c.DataDec);
            grid->SetColWidths(static_cast<int>(i), c.Width);
        }
    }

    // Shows the form with the grid focused, as a user would have it.
    void ShowFocused() {
        form->Show();
        grid->SetFocus();
    }

    // Paints the grid on a recording canvas and returns the calls.
    std::vector<vcl::TCanvasCall> PaintCalls() {
        grid->Canvas().SetRecording(true);
        grid->Canvas().ClearCalls();
        grid->Paint();
        std::vector<vcl::TCanvasCall> calls = grid->Canvas().Calls();
        grid->Canvas().SetRecording(false);
        return calls;
    }

    // The texts drawn, in order.
    static std::vector<std::string> Texts(const std::vector<vcl::TCanvasCall>& calls) {
        std::vector<std::string> texts;
        for (const vcl::TCanvasCall& c : calls)
            if (!c.Text.empty()) texts.push_back(c.Text);
        return texts;
    }

    static const vcl::TCanvasCall* FindText(const std::vector<vcl::TCanvasCall>& calls,
                                            const std::string& text) {
        for (const vcl::TCanvasCall& c : calls)
            if (c.Text == text) return &c;
        return nullptr;
    }

    // The middle of a cell, for the mouse.
    vcl::TPoint CellCenter(int col, int row) const {
        vcl::TRect r = grid->CellRect(col, row);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    std::unique_ptr<vcl::TForm, vcl::FreeDeleter> form;
    TTHStringGrid* grid = nullptr;
};

}  // namespace common::testing
