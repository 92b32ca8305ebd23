#pragma once

#include <string>

#include "platform/vcl/forms.h"

namespace vcl {
class TImage;
}

namespace assetdesk {

// "固定资产图片": the asset's picture stretched over the window.
class TFormDispPic : public vcl::TForm {
public:
    explicit TFormDispPic(vcl::TComponent* owner);
    vcl::TImage* Image1;
};

// Shows the picture file modally; a name without an extension or a file that is no picture
// is told ("不能打开" + name + "文件。") instead.
void ShowAssetPicture(const std::string& fileName);

}  // namespace assetdesk
