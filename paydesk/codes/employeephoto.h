#pragma once

#include <functional>
#include <string>

#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"

// The photo of an employee record: a panel with the picture and its pop-up menu, "增加照片"
// (Ctrl+A; "修改照片" once there is a picture) and "清除照片" (Ctrl+D); a double click on the
// picture chooses a file too. The photo is the chosen bitmap file's bytes, at most 30 KB,
// kept in the record's image column `zyzp`; bytes read back are shown only when they load
// as a bitmap.
namespace paydesk {

class TEmployeePhoto {
public:
    // On `form` at the bounds given; `changed` runs when the operator chose or cleared a photo.
    TEmployeePhoto(vcl::TWinControl& form, int left, int top, int width, int height,
                   std::function<void()> changed);

    vcl::TPanel* PanelPhoto;
    vcl::TImage* ImagePhoto;
    vcl::TPopupMenu* PopupPhoto;
    vcl::TMenuItem* NAddPhoto;
    vcl::TMenuItem* NClearPhoto;

    // A record's photo (its stored bytes, empty for none); no edit pending.
    void Show(const std::string& bytes);
    // "增加照片": the picture dialog; false when nothing was taken.
    bool Choose();
    // "清除照片".
    void Clear();
    void SetEnabled(bool enabled);

    const std::string& Bytes() const { return bytes_; }
    // Chosen or cleared since the record was shown.
    bool Edited() const { return edited_; }

private:
    void ShowBytes();

    std::string bytes_;
    bool edited_ = false;
    bool enabled_ = true;
    std::function<void()> changed_;
};

}  // namespace paydesk
