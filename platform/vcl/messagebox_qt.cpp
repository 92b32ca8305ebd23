/*
 * Turns a TDialogMessage into a Qt message box and the pressed button back into a modal result.
 * The constructor sets title, text, icon and buttons and notes in buttons_ which result each
 * button stands for; Result looks the clicked button up there. Escape goes through escapeButton_,
 * which the constructor chooses and keyPressEvent clicks.
 */
#include "platform/vcl/messagebox_qt.h"

#include <QKeyEvent>
#include <QPushButton>

namespace vcl {

TMessageBoxQt::TMessageBoxQt(const TDialogMessage& message) {
    setWindowTitle(QString::fromStdString(message.Caption));
    setText(QString::fromStdString(message.Text));
    switch (message.Kind) {
        case mtWarning:
            setIcon(QMessageBox::Warning);
            break;
        case mtError:
            setIcon(QMessageBox::Critical);
            break;
        case mtInformation:
            setIcon(QMessageBox::Information);
            break;
        case mtConfirmation:
            setIcon(QMessageBox::Question);
            break;
        default:
            break;
    }
    struct ButtonText {
        TMsgDlgBtn button;
        const char* text;
        QMessageBox::ButtonRole role;
    };
    // The order counts: buttons are added in it, and the first one present becomes the default
    // when DefaultResult fits none. With mbNo and mbCancel and no fitting result, that is No.
    static const ButtonText texts[] = {
        {mbYes, "是(&Y)", QMessageBox::YesRole},
        {mbNo, "否(&N)", QMessageBox::NoRole},
        {mbOK, "确定", QMessageBox::AcceptRole},
        {mbCancel, "取消", QMessageBox::RejectRole},
        {mbAbort, "中止(&A)", QMessageBox::RejectRole},
        {mbRetry, "重试(&R)", QMessageBox::AcceptRole},
        {mbIgnore, "忽略(&I)", QMessageBox::AcceptRole},
        {mbAll, "全部(&A)", QMessageBox::YesRole},
        {mbNoToAll, "全部都否(&o)", QMessageBox::NoRole},
        {mbYesToAll, "全部都是(&A)", QMessageBox::YesRole},
        {mbHelp, "帮助(&H)", QMessageBox::HelpRole},
    };
    QPushButton* first = nullptr;
    bool hasDefault = false;
    for (const auto& t : texts) {
        if (!message.Buttons.Contains(t.button)) continue;
        QPushButton* button = addButton(QString::fromUtf8(t.text), t.role);
        if (!first) first = button;
        buttons_.emplace_back(button, ModalResultOf(t.button));
        if (ModalResultOf(t.button) == message.DefaultResult) {
            setDefaultButton(button);
            hasDefault = true;
        }
        if (t.button == mbCancel) escapeButton_ = button;
    }
    if (!hasDefault && first) setDefaultButton(first);
    // A lone button answers Escape too; with several buttons and no Cancel, escapeButton_ stays
    // null.
    if (!escapeButton_ && buttons_.size() == 1) escapeButton_ = buttons_.front().first;
    if (escapeButton_) setEscapeButton(escapeButton_);
}

TModalResult TMessageBoxQt::Result() const {
    for (const auto& [button, result] : buttons_)
        if (clickedButton() == button) return result;
    // clickedButton() is null until a button is pressed, so no entry of buttons_ matches.
    return mrCancel;
}

void TMessageBoxQt::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Qt would take a No or Abort button for Escape; the user must choose one himself.
        if (escapeButton_) escapeButton_->click();
        // Accepted even when no button was clicked, so that the key does not travel on to a parent
        // widget.
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}

}  // namespace vcl
