#pragma once

#include <string>
#include <vector>

#include "common/controls/decisioncube.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/controls.h"

namespace common {

// The chart of a pivot: the cube's active summary as bars, a group per row key (the
// categories, labelled below) and a bar per column key (the series, named in the legend), on
// a value axis through zero, under its title. The same drawing goes to the screen, to a PNG
// picture and to an SVG drawing, and is printed as one page.
class TDecisionGraph : public vcl::TGraphicControl {
public:
    explicit TDecisionGraph(vcl::TComponent* owner);

    TDecisionCube* Cube() const { return cube_; }
    void SetCube(TDecisionCube* cube);
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);

    // One figure of the drawing, in pixels of a picture of the given size.
    struct TShape {
        enum TKind { skRect, skLine, skText } Kind = skRect;
        vcl::TRect Rect;        // a bar; a line from Left, Top to Right, Bottom; a text's anchor
        vcl::TColor Color = 0;  // the fill, the line's or the text's colour
        std::string Text;
        int FontSize = 9;
        bool Centred = false;   // a text centred on its anchor, else starting there
    };
    std::vector<TShape> Shapes(int width, int height) const;
    // The value behind each bar, category by category and series by series.
    std::vector<std::vector<double>> BarValues() const;

    void DrawTo(vcl::TCanvas& canvas, int width, int height) const;
    std::string SvgText(int width, int height) const;
    // Writes the chart at the control's size: an SVG drawing for a name ending in ".svg", a
    // PNG picture otherwise. Raises base::EInOutError when the file cannot be written.
    void SaveToFile(const std::string& fileName) const;

protected:
    void Paint() override;

private:
    TDecisionCube* cube_ = nullptr;
    std::string title_;
};

}  // namespace common
