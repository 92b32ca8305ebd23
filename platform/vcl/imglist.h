#pragma once

// A list of same-sized pictures that trees, lists, tool bars and menus draw by index.

#include <memory>
#include <vector>

#include "platform/vcl/canvas.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"

namespace vcl {

class TImageList : public TComponent {
public:
    explicit TImageList(TComponent* owner);
    ~TImageList() override;
    int Width() const { return width_; }
    void SetWidth(int width) { width_ = width; }
    int Height() const { return height_; }
    void SetHeight(int height) { height_ = height; }
    int Count() const { return static_cast<int>(images_.size()); }
    // Adds a picture; a wider one is split into as many images as it holds. With a mask
    // colour, pixels of that colour are drawn transparent. Returns the first new index.
    int Add(const TBitmap& image);
    int AddMasked(const TBitmap& image, TColor maskColor);
    void Delete(int index);
    void Clear();
    // Copies an image into a bitmap of the list's size.
    void GetBitmap(int index, TBitmap& bitmap) const;
    void Draw(TCanvas& canvas, int x, int y, int index) const;
    // The image as a bitmap, for the controls of the library.
    const TBitmap& Image(int index) const;

    TNotifyEvent OnChange;

private:
    int AddImages(const TBitmap& image, TColor maskColor);
    int width_ = 16, height_ = 16;
    std::vector<std::unique_ptr<TBitmap>> images_;
};

}  // namespace vcl
