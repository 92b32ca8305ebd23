#pragma once

// The animated picture: a GIF whose frames follow one another while Active.

#include <memory>
#include <string>

#include "platform/vcl/controls.h"

namespace vcl {

class TRxGIFAnimator : public TGraphicControl {
public:
    explicit TRxGIFAnimator(TComponent* owner);
    ~TRxGIFAnimator() override;
    // Raises base::EInOutError when the file cannot be read, EInvalidGraphic when it is no
    // GIF picture.
    void LoadFromFile(const std::string& fileName);
    bool Empty() const;
    bool Active() const { return active_; }
    void SetActive(bool on);
    int FrameCount() const;
    int FrameIndex() const { return frameIndex_; }
    void SetFrameIndex(int index);
    // Shows the next frame (after the last, the first), as the animation's timer does.
    void NextFrame();
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);
    bool Center() const { return center_; }
    void SetCenter(bool on);
    bool Loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }

    TNotifyEvent OnFrameChanged;
    TNotifyEvent OnStart;
    TNotifyEvent OnStop;

protected:
    void Paint() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool active_ = false, stretch_ = false, center_ = false, loop_ = true;
    int frameIndex_ = 0;
};

}  // namespace vcl
