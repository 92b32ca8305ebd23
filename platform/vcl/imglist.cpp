/*
 * Keeps pictures in cells of a set size and hands them out by index. Both ways of adding end in
 * one routine that masks the source, cuts it into cells and appends a bitmap for each. Adding,
 * deleting and clearing call OnChange once when it is set. Reading an image outside the list
 * throws, while drawing one does nothing.
 */
#include "platform/vcl/imglist.h"

#include <QPainter>

#include "platform/vcl/graphics_qt.h"

namespace vcl {

TImageList::TImageList(TComponent* owner) : TComponent(owner) {}

TImageList::~TImageList() = default;

int TImageList::Add(const TBitmap& image) {
    return AddImages(image, clNone);
}

int TImageList::AddMasked(const TBitmap& image, TColor maskColor) {
    return AddImages(image, maskColor);
}

int TImageList::AddImages(const TBitmap& image, TColor maskColor) {
    int first = Count();
    if (image.Empty()) return -1;
    QImage source = ImageOf(image).convertToFormat(QImage::Format_ARGB32);
    if (maskColor != clNone) {
        // clDefault takes the key from the bottom left pixel. The comparison below ignores alpha.
        QColor key = maskColor == clDefault ? source.pixelColor(0, source.height() - 1)
                                            : ToQColor(maskColor);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                if (source.pixelColor(x, y).rgb() == key.rgb())
                    source.setPixelColor(x, y, Qt::transparent);
    }
    // In a list 16 wide, a strip of 40 gives 40 / 16 = 2 images and loses its last 8 columns; a
    // picture of 10 gives 0, raised to 1, and is stretched whole.
    int pieces = std::max(1, source.width() / std::max(width_, 1));
    for (int i = 0; i < pieces; ++i) {
        auto bitmap = std::make_unique<TBitmap>(width_, height_);
        QImage& pixels = ImageOf(*bitmap);
        pixels = QImage(width_, height_, QImage::Format_ARGB32);
        // A new QImage has undefined pixels, which would show through the transparent parts.
        pixels.fill(Qt::transparent);
        QPainter painter(&pixels);
        painter.drawImage(
            QRect(0, 0, width_, height_),
            source.copy(i * width_, 0, pieces > 1 ? width_ : source.width(), source.height()));
        painter.end();
        bitmap->SetTransparent(maskColor != clNone);
        images_.push_back(std::move(bitmap));
    }
    if (OnChange) OnChange(this);
    return first;
}

void TImageList::Delete(int index) {
    if (index < 0 || index >= Count()) throw base::EListError("Invalid ImageList Index");
    images_.erase(images_.begin() + index);
    if (OnChange) OnChange(this);
}

void TImageList::Clear() {
    images_.clear();
    if (OnChange) OnChange(this);
}

const TBitmap& TImageList::Image(int index) const {
    if (index < 0 || index >= Count()) throw base::EListError("Invalid ImageList Index");
    return *images_[static_cast<std::size_t>(index)];
}

void TImageList::GetBitmap(int index, TBitmap& bitmap) const {
    bitmap.Assign(Image(index));
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index) const {
    if (index < 0 || index >= Count()) return;
    canvas.Draw(x, y, Image(index));
}

}  // namespace vcl
