/*
 * Turns the active summary of a cube into a bar chart, with a group of bars per row key and a bar
 * per column key. Shapes does the layout and returns a flat list of rectangles, lines and labels;
 * DrawTo and SvgText both walk that list, so the screen, the PNG and the SVG share one picture.
 * The list order is the drawing order: the white background comes first and later shapes lie on
 * top. BarValues feeds the layout, and its indexes match RowKeys and ColumnKeys.
 */
#include "common/controls/decisiongraph.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "common/controls/decisiongrid.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/graphics.h"

namespace common {

namespace {

using TShape = TDecisionGraph::TShape;

TShape Rect(const vcl::TRect& r, vcl::TColor colour) {
    return {TShape::skRect, r, colour, {}, 9, false};
}
TShape Line(int x1, int y1, int x2, int y2, vcl::TColor colour) {
    return {TShape::skLine, {x1, y1, x2, y2}, colour, {}, 9, false};
}
// A label has no box, only a point: the top of the text at its left end, or at its middle when
// centred.
TShape Label(int x, int y, const std::string& text, int size, bool centred = false) {
    return {TShape::skText, {x, y, x, y}, vcl::clBlack, text, size, centred};
}

constexpr vcl::TColor Palette[] = {0xB4772A, 0x2C7FFF, 0x2CA02C, 0x2827D6, 0xBD6794, 0x4B568C, 0xC277E3, 0x7F7F7F};

std::string Joined(const TDecisionCube::TKey& key) {
    std::string text;
    for (const std::string& part : key) text += (text.empty() ? "" : " ") + std::string(base::Trim(part));
    return text;
}

// The lowest byte is red, so the bytes are turned round: 0xB4772A becomes #2A77B4. Eight
// characters hold the hash sign, six digits and the final null.
std::string SvgColour(vcl::TColor bgr) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    return text;
}


}  // namespace

TDecisionGraph::TDecisionGraph(vcl::TComponent* owner) : vcl::TGraphicControl(owner) {}

void TDecisionGraph::SetCube(TDecisionCube* cube) {
    // The cube is kept by pointer, so it must live as long as the graph uses it. It does not
    // report its own changes; the graph needs a repaint after them.
    cube_ = cube;
    Invalidate();
}

void TDecisionGraph::SetTitle(const std::string& title) {
    title_ = title;
    Invalidate();
}

std::vector<std::vector<double>> TDecisionGraph::BarValues() const {
    std::vector<std::vector<double>> values;
    if (!cube_) return values;
    for (const TDecisionCube::TKey& row : cube_->RowKeys()) {
        std::vector<double> bars;
        for (const TDecisionCube::TKey& column : cube_->ColumnKeys()) {
            double v = 0;
            // An empty cell sets v to 0 and returns false; its bar is kept so that later bars stay
            // with their own series.
            cube_->Value(row, column, v);
            bars.push_back(v);
        }
        values.push_back(std::move(bars));
    }
    return values;
}

std::vector<TShape> TDecisionGraph::Shapes(int width, int height) const {
    std::vector<TShape> shapes;
    shapes.push_back(Rect({0, 0, width, height}, vcl::clWhite));
    shapes.push_back(Label(width / 2, 10, title_, 14, true));
    if (!cube_ || cube_->Summaries().empty()) return shapes;
    const std::vector<std::vector<double>> values = BarValues();
    // The margins leave room for the title, the value labels, the row names and the legend. The
    // plot keeps at least 40 by 40 pixels: at width 200 right is 110, not 50.
    const int left = 70, top = 44, right = std::max(left + 40, width - 150), bottom = std::max(top + 40, height - 44);
    // Starting at 0 keeps the zero line inside the range, even when the values are all positive or
    // all negative.
    double low = 0, high = 0;
    for (const auto& bars : values)
        for (double v : bars) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    // With no bars or only zeros the range would be 0, and y would divide by it.
    if (high == low) high = low + 1;
    // Pixels are counted up from bottom: for values from 0 to 200 at height 400, the value 50
    // gives 356 - 312 / 4 = 278.
    const auto y = [&](double v) { return bottom - static_cast<int>((v - low) / (high - low) * (bottom - top)); };
    // The value axis: five steps, each labelled.
    for (int step = 0; step <= 5; ++step) {
        const double v = low + (high - low) * step / 5;
        shapes.push_back(Line(left, y(v), right, y(v), vcl::clSilver));
        shapes.push_back(Label(4, y(v) - 7, CubeValueText(*cube_, v), 8));
    }
    shapes.push_back(Line(left, top, left, bottom, vcl::clBlack));
    shapes.push_back(Line(left, y(0), right, y(0), vcl::clBlack));
    const std::vector<TDecisionCube::TKey>& series = cube_->ColumnKeys();
    // At least 1, as a cube without rows would otherwise lead to a division by zero.
    const int groups = std::max<int>(1, static_cast<int>(values.size()));
    const int groupWidth = (right - left) / groups;
    // Bars take four fifths of the group: 400 pixels for 4 groups of 2 series give 100 a group and
    // 40 a bar, with 10 free on each side.
    const int barWidth = std::max(1, groupWidth * 4 / 5 / std::max<int>(1, static_cast<int>(series.size())));
    for (std::size_t g = 0; g < values.size(); ++g) {
        const int start = left + static_cast<int>(g) * groupWidth + groupWidth / 10;
        for (std::size_t s = 0; s < values[g].size(); ++s) {
            const int x = start + static_cast<int>(s) * barWidth;
            const int a = y(values[g][s]), b = y(0);
            // Negative bars hang below the zero line, hence min and max. The extra pixel at the
            // bottom keeps a zero value visible, and the one taken off the width parts
            // neighbouring bars.
            shapes.push_back(Rect({x, std::min(a, b), x + barWidth - 1, std::max(a, b) + 1}, Palette[s % std::size(Palette)]));
        }
        const int middle = left + static_cast<int>(g) * groupWidth + groupWidth / 2;
        shapes.push_back(Label(middle, bottom + 6, Joined(cube_->RowKeys()[g]), 9, true));
    }
    // The legend: a swatch and a name per series; the summary's name for a single one.
    const std::string summary = cube_->Summaries()[static_cast<std::size_t>(cube_->ActiveSummary())].Name;
    for (std::size_t s = 0; s < series.size(); ++s) {
        const int at = top + static_cast<int>(s) * 20;
        shapes.push_back(Rect({right + 16, at, right + 28, at + 12}, Palette[s % std::size(Palette)]));
        shapes.push_back(Label(right + 34, at - 1, series[s].empty() ? summary : Joined(series[s]), 9));
    }
    return shapes;
}

void TDecisionGraph::DrawTo(vcl::TCanvas& canvas, int width, int height) const {
    for (const TShape& shape : Shapes(width, height)) {
        switch (shape.Kind) {
            case TShape::skRect:
                canvas.Brush().SetColor(shape.Color);
                canvas.FillRect(shape.Rect);
                break;
            case TShape::skLine:
                canvas.Pen().SetColor(shape.Color);
                canvas.MoveTo(shape.Rect.Left, shape.Rect.Top);
                canvas.LineTo(shape.Rect.Right, shape.Rect.Bottom);
                break;
            case TShape::skText: {
                // A clear brush leaves the background showing behind the text; the solid style
                // comes back for the next FillRect.
                canvas.Brush().SetStyle(vcl::bsClear);
                canvas.Font().SetColor(shape.Color);
                canvas.Font().SetSize(shape.FontSize);
                const int x = shape.Centred ? shape.Rect.Left - canvas.TextWidth(shape.Text) / 2 : shape.Rect.Left;
                canvas.TextOut(x, shape.Rect.Top, shape.Text);
                canvas.Brush().SetStyle(vcl::bsSolid);
                break;
            }
        }
    }
}

std::string TDecisionGraph::SvgText(int width, int height) const {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
                      std::to_string(width) + " " + std::to_string(height) + "\">\n";
    for (const TShape& shape : Shapes(width, height)) {
        const vcl::TRect& r = shape.Rect;
        switch (shape.Kind) {
            case TShape::skRect:
                svg += "<rect x=\"" + std::to_string(r.Left) + "\" y=\"" + std::to_string(r.Top) + "\" width=\"" +
                       std::to_string(r.Right - r.Left) + "\" height=\"" + std::to_string(r.Bottom - r.Top) +
                       "\" fill=\"" + SvgColour(shape.Color) + "\"/>\n";
                break;
            case TShape::skLine:
                svg += "<line x1=\"" + std::to_string(r.Left) + "\" y1=\"" + std::to_string(r.Top) + "\" x2=\"" +
                       std::to_string(r.Right) + "\" y2=\"" + std::to_string(r.Bottom) + "\" stroke=\"" +
                       SvgColour(shape.Color) + "\"/>\n";
                break;
            case TShape::skText:
                // SVG places text by its baseline, while a label holds its top, so y moves down by
                // the written font size: for size 9 both the size and the shift are 12.
                svg += "<text x=\"" + std::to_string(r.Left) + "\" y=\"" + std::to_string(r.Top + shape.FontSize + 3) +
                       "\" font-size=\"" + std::to_string(shape.FontSize + 3) + "\" fill=\"" + SvgColour(shape.Color) +
                       "\"" + (shape.Centred ? " text-anchor=\"middle\"" : "") + ">" + base::HtmlEscaped(shape.Text) + "</text>\n";
                break;
        }
    }
    return svg + "</svg>\n";
}

void TDecisionGraph::SaveToFile(const std::string& fileName) const {
    const int width = std::max(200, Width()), height = std::max(150, Height());
    // The ending decides the format, in capitals or not; other names are written as PNG.
    if (base::LowerCase(fileName).ends_with(".svg")) {
        std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
        out << SvgText(width, height);
        if (!out) throw base::EInOutError("无法写入文件 " + fileName);
        return;
    }
    vcl::TBitmap picture(width, height);
    DrawTo(picture.Canvas(), width, height);
    vcl::TPngImage png;
    png.Assign(picture);
    png.SaveToFile(fileName);
}

void TDecisionGraph::Paint() {
    DrawTo(Canvas(), Width(), Height());
}

}  // namespace common
