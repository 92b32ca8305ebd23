/*
 * Loads picture files as the background of an MDI main form and checks the result in the pixels of
 * a grabbed image. A small tile is drawn and saved, the form is shown and given the file, and the
 * grab is then sampled on a grid inside the client area. Files go into a temporary folder that is
 * declared before the form using them.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <fstream>
#include <string>

#include "platform/vcl/canvas.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/graphics.h"
#include "testsupport/tempfolder.h"

namespace {

using namespace vcl;

constexpr int TileSize = 16;

// A 16 by 16 tile: red, with a blue square in its top-left quarter, so that the picture
// repeats every 16 pixels and no sooner.
std::string WriteTile(const std::string& folder) {
    TBitmap tile(TileSize, TileSize);
    tile.Canvas().Brush().SetColor(clRed);
    tile.Canvas().FillRect(TRect{0, 0, TileSize, TileSize});
    tile.Canvas().Brush().SetColor(clBlue);
    tile.Canvas().FillRect(TRect{0, 0, TileSize / 2, TileSize / 2});
    const std::string fileName = folder + "/tile.bmp";
    tile.SaveToFile(fileName);
    return fileName;
}

class TFrame : public TForm {
public:
    explicit TFrame(TComponent* owner) : TForm(owner) {
        SetName("MainForm");
        SetFormStyle(fsMDIForm);
        SetBounds(0, 0, 320, 240);
    }
};

// Converting to RGB32 gives opaque pixels, so they can be compared directly with values made by
// qRgb.
QImage Grab(TForm& form, const std::string& fileName) {
    GrabToPng(form, fileName);
    QImage image(QString::fromStdString(fileName));
    EXPECT_FALSE(image.isNull());
    return image.convertToFormat(QImage::Format_RGB32);
}

// The region of the grab that lies well inside the client area.
struct TSample {
    // The margins leave room for looking one or more tiles ahead: the last sample is at 217,147,
    // and the farthest read from it at 249,195, still inside the 320 by 240 form.
    int left = 40, top = 60, right = 220, bottom = 150;
};

TEST(ClientBackground, APictureFileIsTiledAcrossTheClientArea) {
    testsupport::TempFolder folder;
    TFrame frame(nullptr);
    frame.Show();
    ASSERT_TRUE(frame.LoadClientBackground(WriteTile(folder.Path())));
    EXPECT_EQ(frame.ClientBackground().Width(), TileSize);
    const QImage image = Grab(frame, folder.Path() + "/tiled.png");
    const TSample s;
    bool red = false, blue = false, halfStepDiffers = false;
    // A step of 3 shares no factor with 16, so the samples fall on each row and column of the tile
    // rather than on the same few.
    for (int y = s.top; y < s.bottom; y += 3)
        for (int x = s.left; x < s.right; x += 3) {
            const QRgb here = image.pixel(x, y);
            ASSERT_EQ(here, image.pixel(x + TileSize, y)) << x << "," << y;
            ASSERT_EQ(here, image.pixel(x, y + TileSize)) << x << "," << y;
            ASSERT_EQ(here, image.pixel(x + 2 * TileSize, y + 3 * TileSize)) << x << "," << y;
            red |= here == qRgb(255, 0, 0);
            blue |= here == qRgb(0, 0, 255);
            // Half a tile to the right turns red into blue only in rows that cross the blue
            // square, so one difference anywhere is enough.
            halfStepDiffers |= here != image.pixel(x + TileSize / 2, y);
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
    EXPECT_TRUE(halfStepDiffers);
}

TEST(ClientBackground, NoPictureLeavesThePlainColour) {
    testsupport::TempFolder folder;
    const std::string textFile = folder.Path() + "/notes.bmp";
    std::ofstream(textFile) << "not a picture\n";
    const std::string unknownKind = folder.Path() + "/tile.exe";
    std::ofstream(unknownKind) << "MZ";
    const std::string tile = WriteTile(folder.Path());
    // The names cover no file at all, a missing one, text under a picture's extension, an
    // extension of no picture kind, and a folder.
    for (const std::string& fileName :
         {std::string(), folder.Path() + "/missing.bmp", textFile, unknownKind, folder.Path()}) {
        SCOPED_TRACE(fileName);
        TFrame frame(nullptr);
        frame.Show();
        // A picture set before is taken away by a name that gives none.
        ASSERT_TRUE(frame.LoadClientBackground(tile));
        EXPECT_FALSE(frame.LoadClientBackground(fileName));
        EXPECT_TRUE(frame.ClientBackground().Empty());
        const QImage image = Grab(frame, folder.Path() + "/plain.png");
        const TSample s;
        const TColor work = ColorToRGB(clAppWorkSpace);
        // TColor keeps red in its lowest byte and blue in its third, the reverse of QRgb, so the
        // bytes are taken apart and put together again.
        const QRgb expected = qRgb(work & 0xFF, (work >> 8) & 0xFF, (work >> 16) & 0xFF);
        for (int y = s.top; y < s.bottom; y += 7)
            for (int x = s.left; x < s.right; x += 7)
                ASSERT_EQ(image.pixel(x, y), expected) << x << "," << y;
    }
}

}  // namespace
