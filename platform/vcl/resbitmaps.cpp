/*
 * Draws small named pictures into a bitmap by code instead of loading image data. A table maps
 * each name to a size and a drawing function; LoadResourceBitmap looks the name up, sizes the
 * bitmap, paints it white, runs the function and makes white transparent. The drawing functions
 * rely on that white ground being there already.
 */
#include "platform/vcl/resbitmaps.h"

#include <functional>
#include <map>

#include "platform/base/strutils.h"
#include "platform/vcl/canvas.h"

namespace vcl {

namespace {

// Draw works in pixels from the bitmap's top-left corner and expects a canvas of Width by Height.
struct Picture {
    int Width;
    int Height;
    std::function<void(TCanvas&)> Draw;
};

// Pen and brush get the same colour, so the outline merges with the filling.
void Fill(TCanvas& c, TColor color, const std::vector<TPoint>& points) {
    c.Brush().SetColor(color);
    c.Pen().SetColor(color);
    c.Polygon(points);
}

// The indicator's right-pointing triangle.
void Arrow(TCanvas& c, int x, int y) {
    Fill(c, clBlack, {{x, y}, {x + 4, y + 4}, {x, y + 8}});
}

void Dot(TCanvas& c, int x, int y) {
    c.Brush().SetColor(clBlack);
    c.FillRect(Rect(x, y, x + 3, y + 3));
}

// The table is built on the first call and kept for the rest of the run. Keys must be upper case,
// since the lookup converts the name it is given.
const std::map<std::string, Picture>& Pictures() {
    static const std::map<std::string, Picture> pictures = [] {
        std::map<std::string, Picture> p;
        Picture dots{12, 6, [](TCanvas& c) {
                         // The dots start at x 1, 5 and 9 and are 3 pixels wide, which leaves one
                         // pixel between them.
                         for (int i = 0; i < 3; ++i) Dot(c, 1 + 4 * i, 2);
                     }};
        p["3DOT"] = dots;
        p["DOT3"] = dots;
        p["DETAIL"] = {12, 12, [](TCanvas& c) {
                           c.Pen().SetColor(clBlack);
                           // A clear brush keeps the frame from being filled.
                           c.Brush().SetStyle(bsClear);
                           c.Rectangle(1, 1, 11, 11);
                           // Gives three lines, at y 3, 5 and 7.
                           for (int y = 3; y <= 8; y += 2) {
                               c.MoveTo(3, y);
                               c.LineTo(9, y);
                           }
                       }};
        p["ASC"] = {12, 10, [](TCanvas& c) { Fill(c, clGray, {{1, 8}, {6, 1}, {11, 8}}); }};
        p["DESC"] = {12, 10, [](TCanvas& c) { Fill(c, clGray, {{1, 1}, {11, 1}, {6, 8}}); }};
        p["YES"] = {19, 16, [](TCanvas& c) {
                        c.Pen().SetColor(clGreen);
                        c.Pen().SetWidth(3);
                        c.Polyline({{3, 8}, {7, 13}, {16, 3}});
                    }};
        p["NO"] = {19, 17, [](TCanvas& c) {
                       c.Pen().SetColor(clRed);
                       c.Pen().SetWidth(3);
                       c.MoveTo(4, 4);
                       c.LineTo(15, 14);
                       c.MoveTo(15, 4);
                       c.LineTo(4, 14);
                   }};
        p["THDBGARROW"] = {10, 10, [](TCanvas& c) { Arrow(c, 3, 1); }};
        p["THDBEDIT"] = {10, 10, [](TCanvas& c) {
                             c.Pen().SetColor(clBlack);
                             c.MoveTo(2, 1);
                             c.LineTo(7, 1);
                             c.MoveTo(2, 9);
                             c.LineTo(7, 9);
                             c.MoveTo(4, 1);
                             c.LineTo(4, 9);
                         }};
        p["THDBINSERT"] = {10, 10, [](TCanvas& c) {
                               c.Pen().SetColor(clBlack);
                               c.MoveTo(4, 1);
                               c.LineTo(4, 9);
                               c.MoveTo(0, 5);
                               c.LineTo(9, 5);
                               c.MoveTo(1, 2);
                               c.LineTo(8, 9);
                               c.MoveTo(7, 2);
                               c.LineTo(0, 9);
                           }};
        p["THDBMULTIDOT"] = {10, 10, [](TCanvas& c) { Dot(c, 4, 4); }};
        // The dot covers rows 4 to 6, centred on row 5 where the arrow, starting at y 1, has its
        // tip.
        p["THDBMULTIARROW"] = {10, 10, [](TCanvas& c) {
                                   Arrow(c, 5, 1);
                                   Dot(c, 0, 4);
                               }};
        return p;
    }();
    return pictures;
}

}  // namespace

void LoadResourceBitmap(TBitmap& bitmap, const std::string& name) {
    // Case does not matter: "yes" finds "YES". An unknown name raises before the bitmap is
    // touched.
    auto it = Pictures().find(base::UpperCase(name));
    if (it == Pictures().end()) throw EResNotFound("Resource " + name + " not found");
    const Picture& picture = it->second;
    bitmap.SetSize(picture.Width, picture.Height);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect(Rect(0, 0, picture.Width, picture.Height));
    picture.Draw(canvas);
    // The drawing functions leave their own brush colour and pen width behind, 3 for the tick and
    // the cross; these are set back for whoever draws on the canvas next. The pen colour stays as
    // the picture left it.
    canvas.Brush().SetColor(clWhite);
    canvas.Pen().SetWidth(1);
    // None of the pictures draws in white, so only the ground drops out.
    bitmap.SetTransparentColor(clWhite);
    bitmap.SetTransparent(true);
}

}  // namespace vcl
