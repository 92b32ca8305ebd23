/*
 * Bridges library strings and image lists to Qt types for the common controls, which also share
 * its index error.
 */
#include "platform/vcl/comctrls_qt.h"

#include <QPixmap>

#include "platform/base/exceptions.h"
#include "platform/vcl/graphics_qt.h"
#include "platform/vcl/imglist.h"

namespace vcl {

QString Q(const std::string& s) {
    // The bytes are decoded as UTF-8.
    return QString::fromStdString(s);
}

QIcon IconOf(TImageList* images, int index) {
    // With three images, -1 and 3 both give a null icon before Image() is called.
    if (!images || index < 0 || index >= images->Count()) return QIcon();
    return QIcon(QPixmap::fromImage(ImageOf(images->Image(index))));
}

void IndexError(int index) {
    throw base::EListError("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace vcl
