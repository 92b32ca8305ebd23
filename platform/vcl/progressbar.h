/*
 * A progress bar control whose range, position and step live in its own fields. Position moves
 * either directly, by StepBy, which stops at the ends, or by StepIt, which wraps past Max.
 */
#pragma once

// Progress bars.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/stdctrls.h"

namespace vcl {

enum TProgressBarOrientation { pbHorizontal, pbVertical };

class TProgressBar : public TWinControl {
public:
    explicit TProgressBar(TComponent* owner);
    int Min() const { return min_; }
    void SetMin(int v);
    int Max() const { return max_; }
    void SetMax(int v);
    int Position() const { return position_; }
    void SetPosition(int v);
    int Step() const { return step_; }
    void SetStep(int v) { step_ = v; }
    void StepIt();
    void StepBy(int delta);
    TProgressBarOrientation Orientation() const { return orientation_; }
    void SetOrientation(TProgressBarOrientation o);
    bool Smooth() const { return smooth_; }
    void SetSmooth(bool on) { smooth_ = on; }

private:
    void Apply();
    // Changes to the first three reach the widget through Apply; the step is read at the next
    // StepIt.
    int min_ = 0, max_ = 100, position_ = 0, step_ = 10;
    TProgressBarOrientation orientation_ = pbHorizontal;
    bool smooth_ = false;
};

}  // namespace vcl
