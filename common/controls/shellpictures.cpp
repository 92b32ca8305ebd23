#include "common/controls/shellpictures.h"

#include "platform/base/strutils.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/resbitmaps.h"

namespace common {

namespace {

constexpr vcl::TColor Navy = 0x7F3F00;       // BGR: a deep blue
constexpr vcl::TColor Gold = 0x30B0E8;       // BGR: a warm yellow
constexpr vcl::TColor TileLight = 0xF2E9E1;  // BGR: a pale grey-blue
constexpr vcl::TColor TileLine = 0xE6D8CC;
constexpr vcl::TColor PaperLight = 0xEEE9E6;  // BGR: near the button face, a touch of blue
constexpr vcl::TColor PaperLine = 0xE2DAD4;

// A blue disc with a yellow ring and a white cross-bar and stem: the suite's mark.
void DrawLogo(vcl::TCanvas& c) {
    c.Brush().SetColor(Navy);
    c.Pen().SetColor(Navy);
    c.Ellipse(1, 1, 31, 31);
    c.Brush().SetStyle(vcl::bsClear);
    c.Pen().SetColor(Gold);
    c.Pen().SetWidth(2);
    c.Ellipse(4, 4, 28, 28);
    c.Pen().SetWidth(1);
    c.Brush().SetStyle(vcl::bsSolid);
    c.Brush().SetColor(vcl::clWhite - 0x010101);  // near white: the logo's own, not transparent
    c.FillRect(vcl::Rect(9, 10, 23, 13));
    c.FillRect(vcl::Rect(14, 13, 18, 23));
}

// Diagonal lines a few shades darker than the ground: a quiet pattern that repeats seamlessly.
void DrawStripes(vcl::TCanvas& c, int size, vcl::TColor ground, vcl::TColor line, int step) {
    c.Brush().SetColor(ground);
    c.FillRect(vcl::Rect(0, 0, size, size));
    c.Pen().SetColor(line);
    for (int x = -size; x < size; x += step) {
        c.MoveTo(x, size);
        c.LineTo(x + size, 0);
    }
}

}  // namespace

void LoadShellBitmap(vcl::TBitmap& bitmap, const std::string& name) {
    const std::string key = base::UpperCase(name);
    if (key == "TAVO") {
        bitmap.SetSize(32, 32);
        vcl::TCanvas& c = bitmap.Canvas();
        c.Brush().SetColor(vcl::clWhite);
        c.FillRect(vcl::Rect(0, 0, 32, 32));
        DrawLogo(c);
        bitmap.SetTransparentColor(vcl::clWhite);
        bitmap.SetTransparent(true);
        return;
    }
    if (key == "TILE") {
        bitmap.SetSize(128, 128);
        DrawStripes(bitmap.Canvas(), 128, TileLight, TileLine, 16);
        return;
    }
    if (key == "BACKGROUND") {
        bitmap.SetSize(32, 32);
        DrawStripes(bitmap.Canvas(), 32, PaperLight, PaperLine, 8);
        return;
    }
    throw vcl::EResNotFound("Resource " + name + " not found");
}

bool TileFrameBackground(vcl::TCustomForm& frame, const std::string& fileName) {
    const std::string trimmed(base::Trim(fileName));
    if (!trimmed.empty() && frame.LoadClientBackground(trimmed)) return true;
    vcl::TBitmap tile;
    LoadShellBitmap(tile, "TILE");
    frame.SetClientBackground(&tile);
    return false;
}

void DrawLogoPanel(vcl::TCanvas& canvas, const vcl::TRect& panel, const vcl::TBitmap& logo,
                   const std::string& accountSetName) {
    const int box = 24;
    const int left = panel.Left + 2;
    canvas.StretchDraw(vcl::Rect(left, panel.Top + 1, left + box, panel.Bottom - 1), logo);
    canvas.Brush().SetStyle(vcl::bsClear);
    canvas.TextOut(left + box + 5, panel.Top + 2, accountSetName);
}

}  // namespace common
