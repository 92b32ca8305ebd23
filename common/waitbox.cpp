/*
 * Shows a small wait window whose pictures are painted in code instead of loaded. ShowWaitBox
 * builds the form, gives it the message and first frame, shows and paints it, and starts the timer
 * last. Each tick moves frame_ on by one, and ShowFrame paints subject and glass on a new bitmap
 * for the image. The open form is held in waitBox, which HideWaitBox empties.
 */
#include "common/waitbox.h"

#include <memory>

#include "platform/vcl/canvas.h"

namespace common {

namespace {

constexpr int FrameCount = 8;
constexpr int AnimationWidth = 48;
constexpr int AnimationHeight = 45;

// What is being searched: a folder, a page or a screen, drawn in the middle of the frame.
void DrawSubject(vcl::TCanvas& c, int animation) {
    c.Pen().SetColor(vcl::clBlack);
    switch (animation) {
        case waFindFolder:
            c.Brush().SetColor(vcl::clYellow);
            c.Polygon({vcl::Point(8, 14), vcl::Point(18, 14), vcl::Point(21, 18),
                       vcl::Point(38, 18), vcl::Point(38, 36), vcl::Point(8, 36)});
            break;
        case waFindFile:
            c.Brush().SetColor(vcl::clWhite);
            c.Polygon({vcl::Point(14, 8), vcl::Point(28, 8), vcl::Point(34, 14), vcl::Point(34, 38),
                       vcl::Point(14, 38)});
            c.MoveTo(28, 8);
            c.LineTo(28, 14);
            c.LineTo(34, 14);
            for (int y = 20; y <= 32; y += 4) {
                c.MoveTo(18, y);
                c.LineTo(30, y);
            }
            break;
        case waFindComputer:
            c.Brush().SetColor(vcl::clTeal);
            c.Rectangle(10, 8, 38, 28);
            c.Brush().SetColor(vcl::clSilver);
            c.Rectangle(20, 28, 28, 32);
            c.Rectangle(12, 32, 36, 36);
            break;
    }
}

// A magnifying glass that goes round the subject, one step a frame.
void DrawGlass(vcl::TCanvas& c, int frame) {
    // The centres run clockwise from the upper left. The frame number indexes this table, so it
    // needs one entry for each of the FrameCount frames.
    static const vcl::TPoint centres[FrameCount] = {{16, 14}, {24, 11}, {32, 14}, {35, 22},
                                                    {32, 30}, {24, 33}, {16, 30}, {13, 22}};
    vcl::TPoint p = centres[frame];
    c.Pen().SetColor(vcl::clBlack);
    // The thick pen is for the handle only; it goes back to 1 before the lens so that the outline
    // stays thin.
    c.Pen().SetWidth(3);
    c.MoveTo(p.X + 5, p.Y + 5);
    c.LineTo(p.X + 10, p.Y + 10);
    c.Pen().SetWidth(1);
    c.Brush().SetColor(vcl::clAqua);
    c.Ellipse(p.X - 6, p.Y - 6, p.X + 7, p.Y + 7);
}

std::unique_ptr<TFormWait> waitBox;

}  // namespace

TFormWait::TFormWait(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("FormWait");
    SetBorderStyle(vcl::bsNone);
    SetFormStyle(vcl::fsStayOnTop);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(231);
    SetClientHeight(72);

    Panel1 = new vcl::TPanel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetAlign(vcl::alClient);
    Panel1->SetBevelOuter(vcl::bvRaised);
    Panel1->SetCaption("");
    Panel1->SetCursor(vcl::crHourGlass);

    Animate1 = new vcl::TImage(this);
    Animate1->SetName("Animate1");
    Animate1->SetParent(Panel1);
    Animate1->SetBounds(16, 15, AnimationWidth, AnimationHeight);

    LabelMessage = new vcl::TLabel(this);
    LabelMessage->SetName("LabelMessage");
    LabelMessage->SetParent(Panel1);
    LabelMessage->SetLeft(104);
    LabelMessage->SetTop(32);

    TimerAnimate = new vcl::TTimer(this);
    TimerAnimate->SetName("TimerAnimate");
    // The timer stays off until Play. At 125 ms a step, the eight frames take about one second a
    // round.
    TimerAnimate->SetEnabled(false);
    TimerAnimate->SetInterval(125);
    TimerAnimate->OnTimer = [this](vcl::TObject* sender) { TimerAnimateTimer(sender); };

    OnShow = [this](vcl::TObject* sender) { FormShow(sender); };
    DoCreate();
}

void TFormWait::FormShow(vcl::TObject*) {
    int right = LabelMessage->Left() + LabelMessage->Width();
    // Runs on show, so the caption must be set before. On the 231 wide panel the limit is 201: a
    // label 150 wide starting at 104 ends at 254, and the form becomes 289 wide.
    if (right > Panel1->Width() - 30) SetWidth(right + 35);
}

void TFormWait::SetAnimation(int kind) {
    animation_ = kind >= waFindFolder && kind <= waFindComputer ? kind : waNone;
    ShowFrame(0);
}

void TFormWait::Play() {
    if (animation_ != waNone) TimerAnimate->SetEnabled(true);
}

void TFormWait::TimerAnimateTimer(vcl::TObject*) {
    // The remainder brings frame 7 back to 0, which keeps the index inside the table of centres.
    ShowFrame((frame_ + 1) % FrameCount);
}

void TFormWait::ShowFrame(int frame) {
    frame_ = frame;
    if (animation_ == waNone) {
        Animate1->Picture().SetGraphic(nullptr);
        return;
    }
    vcl::TBitmap bitmap(AnimationWidth, AnimationHeight);
    vcl::TCanvas& c = bitmap.Canvas();
    // Filled with the button colour so that the picture's background blends with the panel.
    c.Brush().SetColor(vcl::clBtnFace);
    c.FillRect(vcl::Rect(0, 0, AnimationWidth, AnimationHeight));
    DrawSubject(c, animation_);
    DrawGlass(c, frame);
    Animate1->Picture().SetGraphic(&bitmap);
}

void ShowWaitBox(int animation, const std::string& message, const std::string&) {
    // Frees the earlier box before the next is constructed; the assignment alone would have both
    // forms alive for a moment.
    waitBox.reset();
    waitBox = std::make_unique<TFormWait>(nullptr);
    waitBox->LabelMessage->SetCaption(message);
    waitBox->SetAnimation(animation);
    waitBox->Show();
    // Painted at once, because the caller goes straight on with its long work after this function
    // returns.
    waitBox->Repaint();
    waitBox->Play();
}

void HideWaitBox() {
    waitBox.reset();
}

}  // namespace common
