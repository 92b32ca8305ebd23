#pragma once

// The message box the user answers when no responder of Application does.

#include <QMessageBox>
#include <utility>
#include <vector>

#include "platform/vcl/dialogmessage.h"

class QKeyEvent;

namespace vcl {

// A box with the message's caption, text, icon and buttons. Return presses the default button (or
// the focused one), Escape the Cancel button or, in a box of one button, that button; a
// box with neither keeps Escape from answering for the user.
class TMessageBoxQt : public QMessageBox {
public:
    explicit TMessageBoxQt(const TDialogMessage& message);
    // The answer of the button pressed; mrCancel while none was.
    TModalResult Result() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<std::pair<QAbstractButton*, TModalResult>> buttons_;
    QAbstractButton* escapeButton_ = nullptr;
};

}  // namespace vcl
