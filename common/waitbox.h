#pragma once

// The please-wait box shown around long work: a small borderless window with an animation
// and a message.

#include <string>

#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

namespace common {

// The animations the box can play, numbered as callers pass them.
enum TWaitAnimation { waNone, waFindFolder, waFindFile, waFindComputer };

class TFormWait : public vcl::TForm {
public:
    explicit TFormWait(vcl::TComponent* owner);

    vcl::TPanel* Panel1;
    vcl::TImage* Animate1;
    vcl::TLabel* LabelMessage;
    vcl::TTimer* TimerAnimate;

    // Chooses the animation (one of TWaitAnimation; anything else shows none) and shows
    // its first frame.
    void SetAnimation(int kind);
    int Animation() const { return animation_; }
    // Starts the animation, which runs from its first to its last frame and again.
    void Play();
    int Frame() const { return frame_; }

private:
    void FormShow(vcl::TObject* sender);
    void TimerAnimateTimer(vcl::TObject* sender);
    void ShowFrame(int frame);

    int animation_ = waNone;
    int frame_ = 0;
};

// Creates the box (named "FormWait") with the message and shows it at once, not modally,
// with its animation playing. The title is accepted and not shown. A box still open from an
// earlier call is freed first.
void ShowWaitBox(int animation, const std::string& message, const std::string& title = {});
// Frees the box last shown; nothing when there is none.
void HideWaitBox();

}  // namespace common
