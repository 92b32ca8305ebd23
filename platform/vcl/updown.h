#pragma once

// Up-down buttons, alone or tied to an edit.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/stdctrls.h"

namespace vcl {

enum TUDBtnType { btNext, btPrev };
enum TUDOrientation { udHorizontal, udVertical };
enum TUDAlignButton { udLeft, udRight };

using TUDClickEvent = std::function<void(TObject* sender, TUDBtnType button)>;

// Two arrow buttons that step Position between Min and Max and show it in the associated
// control.
class TUpDown : public TWinControl {
public:
    explicit TUpDown(TComponent* owner);
    TWinControl* Associate() const { return associate_; }
    void SetAssociate(TWinControl* control);
    int Min() const { return min_; }
    void SetMin(int v) { min_ = v; }
    int Max() const { return max_; }
    void SetMax(int v) { max_ = v; }
    int Position() const { return position_; }
    void SetPosition(int v);
    int Increment() const { return increment_; }
    void SetIncrement(int v) { increment_ = v; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool on) { wrap_ = on; }
    bool Thousands() const { return thousands_; }
    void SetThousands(bool on) { thousands_ = on; }
    TUDOrientation Orientation() const { return orientation_; }
    void SetOrientation(TUDOrientation o) { orientation_ = o; }
    TUDAlignButton AlignButton() const { return alignButton_; }
    void SetAlignButton(TUDAlignButton a) { alignButton_ = a; }
    // The user presses an arrow: OnChanging may refuse, then Position moves and OnClick.
    void ClickButton(TUDBtnType button);

    TUDClickEvent OnClick;
    TTabChangingEvent OnChanging;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void ShowPosition();
    TWinControl* associate_ = nullptr;
    int min_ = 0, max_ = 100, position_ = 0, increment_ = 1;
    bool wrap_ = false, thousands_ = true;
    TUDOrientation orientation_ = udVertical;
    TUDAlignButton alignButton_ = udRight;
};

}  // namespace vcl
