#pragma once

#include "platform/vcl/controls.h"

namespace vcl {

// A container whose client area scrolls over its controls.
class TScrollBox : public TWinControl {
public:
    explicit TScrollBox(TComponent* owner);
    QWidget* ClientWidget() const override;
    int ClientWidth() const override;
    int ClientHeight() const override;

protected:
    void ControlsChanged() override;
    void BoundsChanged() override;

private:
    QWidget* content_;
};

}  // namespace vcl
