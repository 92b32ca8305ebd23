/*
 * Decodes a GIF completely at load time into images and delays, then plays it with a Qt timer.
 * LoadFromFile fills both lists, SetActive starts or stops the timer, and a timeout runs
 * NextFrame, which moves the index through SetFrameIndex and arms the timer with the new frame's
 * delay. Paint draws the frame the index names, so a change of index only has to invalidate the
 * control.
 */
#include "platform/vcl/animate.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTimer>
#include <vector>

#include "platform/vcl/canvas_qt.h"
#include "platform/vcl/controls_qt.h"

namespace vcl {

// The two lists run in parallel: delays[i] is the time in milliseconds that frames[i] stays up,
// and frameIndex_ indexes both.
struct TRxGIFAnimator::Impl {
    std::vector<QImage> frames;
    std::vector<int> delays;
    QTimer timer;
};

TRxGIFAnimator::TRxGIFAnimator(TComponent* owner)
    : TGraphicControl(owner), impl_(std::make_unique<Impl>()) {
    // Single-shot, because the delay can differ from frame to frame and has to be set anew each
    // time.
    impl_->timer.setSingleShot(true);
    QObject::connect(&impl_->timer, &QTimer::timeout, &impl_->timer,
                     [this] { RunInput(this, [this] { NextFrame(); }); });
    SetBounds(0, 0, 105, 40);
}

TRxGIFAnimator::~TRxGIFAnimator() = default;

void TRxGIFAnimator::LoadFromFile(const std::string& fileName) {
    if (!QFile::exists(QString::fromStdString(fileName)))
        throw base::EInOutError("Cannot open file \"" + fileName + "\"");
    QImageReader reader(QString::fromStdString(fileName), "gif");
    if (!reader.canRead()) throw EInvalidGraphic("Invalid graphic format");
    // Decoding goes into locals, so a file without a readable frame throws before the frames
    // already loaded are touched.
    std::vector<QImage> frames;
    std::vector<int> delays;
    for (;;) {
        QImage frame = reader.read();
        if (frame.isNull()) break;
        frames.push_back(frame);
        // A frame that gives no positive delay stays for 100 ms, which keeps the timer from firing
        // without a pause.
        delays.push_back(reader.nextImageDelay() > 0 ? reader.nextImageDelay() : 100);
    }
    if (frames.empty()) throw EInvalidGraphic("Invalid graphic format");
    impl_->frames = std::move(frames);
    impl_->delays = std::move(delays);
    frameIndex_ = 0;
    Invalidate();
    if (active_) impl_->timer.start(impl_->delays[0]);
}

bool TRxGIFAnimator::Empty() const {
    return impl_->frames.empty();
}

int TRxGIFAnimator::FrameCount() const {
    return static_cast<int>(impl_->frames.size());
}

void TRxGIFAnimator::SetActive(bool on) {
    if (on == active_) return;
    active_ = on;
    if (on) {
        Fire(OnStart);
        if (FrameCount() > 1)
            impl_->timer.start(impl_->delays[static_cast<std::size_t>(frameIndex_)]);
    } else {
        impl_->timer.stop();
        Fire(OnStop);
    }
}

void TRxGIFAnimator::SetFrameIndex(int index) {
    // With no frames loaded FrameCount is 0, so this turns away every index.
    if (index < 0 || index >= FrameCount() || index == frameIndex_) return;
    frameIndex_ = index;
    Invalidate();
    Fire(OnFrameChanged);
}

// With three frames and index 2, next becomes 3: a looping animation goes on to 0, while any other
// stops through SetActive(false), which leaves the last frame showing and fires OnStop.
void TRxGIFAnimator::NextFrame() {
    if (FrameCount() == 0) return;
    int next = frameIndex_ + 1;
    if (next >= FrameCount()) {
        if (!loop_) {
            SetActive(false);
            return;
        }
        next = 0;
    }
    SetFrameIndex(next);
    // Asked again after SetFrameIndex, since an OnFrameChanged handler may have switched the
    // animation off.
    if (active_ && FrameCount() > 1)
        impl_->timer.start(impl_->delays[static_cast<std::size_t>(frameIndex_)]);
}

void TRxGIFAnimator::SetStretch(bool on) {
    stretch_ = on;
    Invalidate();
}

void TRxGIFAnimator::SetCenter(bool on) {
    center_ = on;
    Invalidate();
}

void TRxGIFAnimator::Paint() {
    if (impl_->frames.empty()) return;
    QPainter* painter = CanvasAccess::Painter(Canvas());
    if (!painter) return;
    const QImage& frame = impl_->frames[static_cast<std::size_t>(frameIndex_)];
    if (stretch_) {
        painter->drawImage(QRect(0, 0, Width(), Height()), frame);
        return;
    }
    // A 45-pixel frame in a control 105 wide starts at x = 30; a frame larger than the control
    // gets a negative offset and loses both edges alike.
    int x = center_ ? (Width() - frame.width()) / 2 : 0;
    int y = center_ ? (Height() - frame.height()) / 2 : 0;
    painter->drawImage(x, y, frame);
}

}  // namespace vcl
