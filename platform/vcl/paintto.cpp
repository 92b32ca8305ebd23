/*
 * Resizes the bitmap before taking its image, so the render target already has the control's size;
 * a control without a widget gets the resizing and no drawing.
 */
#include "platform/vcl/paintto.h"

#include <QWidget>

#include "platform/vcl/controls_qt.h"
#include "platform/vcl/graphics_qt.h"

namespace vcl {

void PaintTo(TControl& control, TBitmap& bitmap, bool withChildren) {
    bitmap.SetSize(control.Width(), control.Height());
    QWidget* widget = control.Widget();
    if (!widget) return;
    QImage& image = ImageOf(bitmap);
    QWidget::RenderFlags flags = QWidget::DrawWindowBackground;
    if (withChildren) flags |= QWidget::DrawChildren;
    widget->render(&image, QPoint(), QRegion(), flags);
}

}  // namespace vcl
