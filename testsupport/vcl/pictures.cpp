/*
 * Grabs controls to PNG files, for people to look at or for a test to compare, and writes menu
 * trees as text. TAVO_SCREENSHOTS decides whether a picture or listing is kept, an empty value
 * counting as unset. GrabPicture makes a grab of its own and reads it back as pixels; given a
 * name, it calls KeepPicture first, so the control is then grabbed twice.
 */
#include "testsupport/vcl/pictures.h"

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <fstream>

#include "platform/vcl/forms.h"
#include "testsupport/tempfolder.h"

namespace testsupport {

void KeepPicture(vcl::TControl& control, const std::string& fileName) {
    if (const char* folder = std::getenv("TAVO_SCREENSHOTS"); folder && *folder) {
        vcl::GrabToPng(control, std::string(folder) + "/" + fileName);
        return;
    }
    // While it lives, scratch also points the path variables into itself, so the grab runs under
    // them.
    TempFolder scratch;
    vcl::GrabToPng(control, scratch.Path() + "/" + fileName);
}

namespace {

// Writes an item before its sub-items, two spaces deeper for each level: depth 2 is indented by 4.
// The root itself gets no line.
void ListItems(const vcl::TMenuItem& root, int depth, std::ofstream& out) {
    for (int i = 0; i < root.Count(); ++i) {
        const vcl::TMenuItem& item = *root.Items(i);
        out << std::string(2 * static_cast<std::size_t>(depth), ' ') << item.Name() << " " << item.Caption()
            << " " << item.ShortCut() << " " << item.GroupIndex() << " " << item.HelpContext()
            << (item.Enabled() ? "" : " off") << (item.Visible() ? "" : " hidden")
            << (item.Checked() ? " checked" : "") << "\n";
        ListItems(item, depth + 1, out);
    }
}

}  // namespace

void KeepMenuListing(const vcl::TMenuItem& root, const std::string& fileName) {
    const char* folder = std::getenv("TAVO_SCREENSHOTS");
    if (!folder || !*folder) return;
    std::ofstream out(std::string(folder) + "/" + fileName);
    ListItems(root, 0, out);
}

int Picture::InkedPixels() const {
    int inked = 0;
    // Lightness runs from 0 to 255, so a grey of 127 counts and one of 128 does not. Alpha plays
    // no part: a fully transparent black pixel counts as well.
    for (std::uint32_t pixel : Pixels)
        if (QColor::fromRgba(pixel).lightness() < 128) ++inked;
    return inked;
}

Picture GrabPicture(vcl::TControl& control, const std::string& fileName) {
    if (!fileName.empty()) KeepPicture(control, fileName);
    TempFolder scratch;
    const std::string file = scratch.Path() + "/grab.png";
    vcl::GrabToPng(control, file);
    // The conversion gives the pixels one layout whatever the PNG was loaded as. A file that
    // cannot be loaded gives a null image, and so a Picture of size 0 without pixels.
    const QImage image = QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_ARGB32);
    Picture picture;
    picture.Width = image.width();
    picture.Height = image.height();
    // Pixel (x, y) lands at index y * Width + x: at a width of 100, (5, 2) is entry 205.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) picture.Pixels.push_back(image.pixel(x, y));
    return picture;
}

}  // namespace testsupport
