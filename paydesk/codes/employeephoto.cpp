/*
 * Keeps a photo as raw bytes in bytes_ and redraws picture and menu from them after each change.
 * Show loads a record's bytes and drops the edit mark; Choose and Clear replace the bytes, set the
 * mark and then run the owner's callback. All of them end in ShowBytes, which is the one place
 * where picture, captions and enabled states are worked out.
 */
#include "paydesk/codes/employeephoto.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "paydesk/session/payroutines.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t MaxKilobytes = 30;

// The bytes as a bitmap, through a file of their own: nothing that is no bitmap is shown.
bool LoadBitmap(const std::string& bytes, vcl::TBitmap& bitmap) {
    if (bytes.empty()) return false;
    static int files = 0;
    std::error_code ignored;
    // The process id keeps two running programs apart, and the counter keeps two loads within one
    // program apart.
    const fs::path file = fs::temp_directory_path(ignored) /
                          ("employee-photo-" + std::to_string(::getpid()) + "-" +
                           std::to_string(++files) + ".bmp");
    {
        // The inner block closes the stream, which flushes the bytes to disk before LoadFromFile
        // opens the same file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    bool loaded = true;
    try {
        bitmap.LoadFromFile(file.string());
    } catch (const base::Exception&) {
        loaded = false;
    }
    fs::remove(file, ignored);
    return loaded;
}

}  // namespace

TEmployeePhoto::TEmployeePhoto(vcl::TWinControl& form, int left, int top, int width, int height,
                               std::function<void()> changed)
    : changed_(std::move(changed)) {
    PanelPhoto = vcl::Place<vcl::TPanel>(&form, &form, "PanelPhoto", left, top, width, height, "");
    PanelPhoto->SetBevelOuter(vcl::bvLowered);
    ImagePhoto = vcl::Place<vcl::TImage>(&form, PanelPhoto, "ImagePhoto", 2, 2, width - 4,
                                         height - 4);
    ImagePhoto->SetStretch(true);
    ImagePhoto->OnDblClick = [this](vcl::TObject*) {
        if (enabled_) Choose();
    };
    PopupPhoto = new vcl::TPopupMenu(&form);
    PopupPhoto->SetName("PopupPhoto");
    NAddPhoto = vcl::NewMenuItem(&form, PopupPhoto->Items(), "NAddPhoto", "增加照片", "Ctrl+A",
                                 [this] { Choose(); });
    NClearPhoto = vcl::NewMenuItem(&form, PopupPhoto->Items(), "NClearPhoto", "清除照片",
                                   "Ctrl+D", [this] { Clear(); });
    ImagePhoto->SetPopupMenu(PopupPhoto);
    PanelPhoto->SetPopupMenu(PopupPhoto);
    // Comes last because ShowBytes touches the image and both menu items.
    ShowBytes();
}

void TEmployeePhoto::ShowBytes() {
    vcl::TBitmap bitmap;
    if (LoadBitmap(bytes_, bitmap))
        ImagePhoto->Picture().SetGraphic(&bitmap);
    else
        ImagePhoto->Picture().SetGraphic(nullptr);
    // Stored bytes that do not load leave the picture empty but stay in bytes_, so Bytes() still
    // returns them unaltered.
    const bool shown = ImagePhoto->Picture().Graphic() != nullptr;
    NAddPhoto->SetCaption(shown ? "修改照片" : "增加照片");
    NAddPhoto->SetEnabled(enabled_);
    NClearPhoto->SetEnabled(enabled_ && shown);
}

void TEmployeePhoto::Show(const std::string& bytes) {
    bytes_ = bytes;
    edited_ = false;
    ShowBytes();
}

// Nothing is stored until the file has passed the size test and loaded as a bitmap; a refused or
// cancelled choice leaves the former photo and its edit mark as they were.
bool TEmployeePhoto::Choose() {
    if (!enabled_) return false;
    vcl::TOpenDialog dialog(PanelPhoto);
    dialog.SetTitle("职员图片选择窗口");
    dialog.SetDefaultExt("bmp");
    dialog.SetFilter("位图文件 (*.bmp)|*.bmp");
    if (!dialog.Execute()) return false;
    std::error_code failed;
    // With the limit of 30, a file of 30720 bytes gives 31743 / 1024 = 30 and passes; one byte
    // more gives 31 and is refused.
    const std::uintmax_t size = fs::file_size(dialog.FileName(), failed);
    if (failed) return false;
    // A part of a kilobyte counts as a whole one.
    if ((size + 1023) / 1024 > MaxKilobytes) {
        ShowMessageBox("对不起，您的照片文件最大不能超过30K。", pmInformation);
        return false;
    }
    std::ifstream in(dialog.FileName(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    vcl::TBitmap bitmap;
    if (!LoadBitmap(bytes, bitmap)) return false;
    bytes_ = std::move(bytes);
    edited_ = true;
    ShowBytes();
    // The callback runs after the new state is set, so it can already read Bytes() and Edited().
    // Show does not call it, as loading a record is no edit.
    if (changed_) changed_();
    return true;
}

void TEmployeePhoto::Clear() {
    if (!enabled_) return;
    bytes_.clear();
    edited_ = true;
    ShowBytes();
    if (changed_) changed_();
}

void TEmployeePhoto::SetEnabled(bool enabled) {
    enabled_ = enabled;
    ImagePhoto->SetEnabled(enabled);
    // Redrawing brings the menu items in line with enabled_; bytes and edit mark stay untouched.
    ShowBytes();
}

}  // namespace paydesk
