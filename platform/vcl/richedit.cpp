/*
 * Wraps a QTextEdit held to plain text and prints its lines. The line list is made over the
 * widget's own document, and text, selection and read-only state are read from the widget each
 * time, while word wrap and scroll bar choices are also kept in fields. Print takes the lines
 * through the shared Printer(), measuring with the printer's canvas to break lines and pages.
 */
#include "platform/vcl/richedit.h"

#include <QTextEdit>

#include "platform/vcl/comctrls_qt.h"
#include "platform/vcl/controls_qt.h"
#include "platform/vcl/printer.h"
#include "platform/vcl/strings_qt.h"

namespace vcl {

TRichEdit::TRichEdit(TComponent* owner) : TWinControl(owner, NewWidget<QTextEdit>()) {
    auto* edit = static_cast<QTextEdit*>(Widget());
    // Formatted text pasted in arrives as plain text.
    edit->setAcceptRichText(false);
    lines_ = NewDocumentLines(edit->document());
    // In a Qt scroll area the mouse events go to the viewport, not to the edit itself, so it has
    // to be watched too.
    Impl().Watch(edit->viewport());
    QObject::connect(edit, &QTextEdit::textChanged, edit, [this] {
        // OnChange is tested at each change, so it can be set or cleared at any time.
        if (OnChange) RunInput(this, [this] { OnChange(this); });
    });
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 185, 89);
}

TRichEdit::~TRichEdit() = default;

std::string TRichEdit::GetText() const {
    return CrLfText(static_cast<QTextEdit*>(Widget())->toPlainText().toStdString());
}

void TRichEdit::SetTextValue(const std::string& text) {
    static_cast<QTextEdit*>(Widget())->setPlainText(Q(DocumentText(text)));
}

bool TRichEdit::ReadOnly() const {
    return static_cast<QTextEdit*>(Widget())->isReadOnly();
}

void TRichEdit::SetReadOnly(bool on) {
    static_cast<QTextEdit*>(Widget())->setReadOnly(on);
}

void TRichEdit::SetWordWrap(bool on) {
    wordWrap_ = on;
    static_cast<QTextEdit*>(Widget())->setLineWrapMode(on ? QTextEdit::WidgetWidth
                                                          : QTextEdit::NoWrap);
}

void TRichEdit::SetScrollBars(TScrollStyle style) {
    scrollBars_ = style;
    auto* edit = static_cast<QTextEdit*>(Widget());
    edit->setHorizontalScrollBarPolicy(
        style == ssHorizontal || style == ssBoth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(
        style == ssVertical || style == ssBoth ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

int TRichEdit::SelStart() const {
    return static_cast<QTextEdit*>(Widget())->textCursor().selectionStart();
}

// Moving the cursor without keeping its anchor drops the selection, so set the start before the
// length.
void TRichEdit::SetSelStart(int start) {
    auto* edit = static_cast<QTextEdit*>(Widget());
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(start);
    edit->setTextCursor(cursor);
}

int TRichEdit::SelLength() const {
    QTextCursor cursor = static_cast<QTextEdit*>(Widget())->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TRichEdit::SetSelLength(int length) {
    auto* edit = static_cast<QTextEdit*>(Widget());
    QTextCursor cursor = edit->textCursor();
    // Puts the anchor at the selection's start, then stretches from there: with 3 to 8 selected, a
    // length of 2 selects 3 to 5.
    cursor.setPosition(cursor.selectionStart());
    cursor.setPosition(cursor.position() + length, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

std::string TRichEdit::SelText() const {
    return static_cast<QTextEdit*>(Widget())->textCursor().selectedText().toStdString();
}

void TRichEdit::SelectAll() {
    static_cast<QTextEdit*>(Widget())->selectAll();
}

void TRichEdit::Print(const std::string& caption) {
    TPrinter& printer = Printer();
    printer.SetTitle(caption);
    // Begun outside the try block: if BeginDoc raises, no document is open and Abort is not
    // called.
    printer.BeginDoc();
    try {
        TCanvas& c = printer.Canvas();
        // Must come before TextHeight and TextWidth, which measure in the canvas's font.
        c.Font().Assign(Font());
        int width = printer.PageWidth(), height = printer.PageHeight();
        int lineHeight = c.TextHeight("Wg");
        int y = 0;
        auto out = [&](const std::string& piece) {
            // With a page height of 100 and lines of 30, rows go at 0, 30 and 60; a fourth would
            // end at 120 and starts a new page. The test on y keeps a page too short for even one
            // line from being left blank first.
            if (y > 0 && y + lineHeight > height) {
                printer.NewPage();
                y = 0;
            }
            c.TextOut(0, y, piece);
            y += lineHeight;
        };
        for (int i = 0; i < lines_->Count(); ++i) {
            // A line longer than the page is cut before the character that would pass it.
            QString rest = Q(lines_->Strings(i));
            // The body runs at least once, so an empty line still takes up a row.
            do {
                // Shortened one character at a time until it fits, but never below one, so that
                // each round uses up some text and the loop ends.
                int n = static_cast<int>(rest.size());
                while (n > 1 && c.TextWidth(rest.left(n).toStdString()) > width) --n;
                out(rest.left(n).toStdString());
                rest = rest.mid(n);
            } while (!rest.isEmpty());
        }
    } catch (...) {
        printer.Abort();
        throw;
    }
    printer.EndDoc();
}

// The shift state plays no part in the answer.
bool TRichEdit::WantsKey(WORD key, TShiftState) const {
    return key == VK_RETURN || key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

}  // namespace vcl
