/*
 * Keeps track of the program's forms and which one is active, and answers for the display, its
 * fonts and the cursor. The constructor plugs the screen into the hooks of FormsApplication(),
 * through which forms report being made, hidden, activated and gone. Two lists hold the same
 * forms: one moves the active form to the front, the other stays in order of creation. GrabToPng
 * stands apart and saves a control's picture to a file.
 */
#include "platform/vcl/screen.h"

#include <unistd.h>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>

#include "platform/vcl/canvas_qt.h"
#include "platform/vcl/controls_qt.h"
#include "platform/vcl/menus.h"

namespace vcl {

// ---- TScreen --------------------------------------------------------------------------------

TScreen::TScreen() : TComponent(nullptr) {
    TFormsApplication& forms = FormsApplication();
    forms.FormMade = [this](TCustomForm* form) { AddForm(form); };
    forms.FormGone = [this](TCustomForm* form) { RemoveForm(form); };
    forms.FormHidden = [this](TCustomForm* form) {
        // Hiding a form that is not active changes nothing here.
        if (activeForm_ != form) return;
        TCustomForm* next = nullptr;
        // The list has the latest active form first, so the visible form used most recently takes
        // over; with none left, no form is active.
        for (TCustomForm* f : forms_)
            if (f != form && f->Visible()) {
                next = f;
                break;
            }
        SetActiveForm(next);
    };
    forms.ActiveForm = [this] { return activeForm_; };
    forms.SetActiveForm = [this](TCustomForm* form) { SetActiveForm(form); };
    forms.ActiveControlChanged = [this] {
        if (OnActiveControlChange) OnActiveControlChange(this);
    };
}

TScreen::~TScreen() = default;

// Activation reorders this list, so an index does not stay with one form.
TCustomForm* TScreen::Forms(int index) const {
    if (index < 0 || index >= FormCount())
        throw base::EListError("List index out of bounds (" + std::to_string(index) + ")");
    return forms_[static_cast<std::size_t>(index)];
}

TWinControl* TScreen::ActiveControl() const {
    TCustomForm* form = activeForm_;
    // The active form may be an MDI frame; the focus then lies in its active child.
    if (form && form->ActiveMDIChild()) form = form->ActiveMDIChild();
    return form ? form->ActiveControl() : nullptr;
}

// Names are tried on all forms before captions, so a name wins over an older form's equal caption.
// An empty argument can match only a caption, and forms being released are passed over.
TCustomForm* TScreen::FindForm(const std::string& nameOrCaption) const {
    for (TCustomForm* f : allForms_)
        if (!nameOrCaption.empty() && f->Name() == nameOrCaption && !f->releasing_) return f;
    for (TCustomForm* f : allForms_)
        if (f->Caption() == nameOrCaption && !f->releasing_) return f;
    return nullptr;
}

void TScreen::AddForm(TCustomForm* form) {
    forms_.push_back(form);
    allForms_.push_back(form);
}

void TScreen::RemoveForm(TCustomForm* form) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
    allForms_.erase(std::remove(allForms_.begin(), allForms_.end(), form), allForms_.end());
    // Only the pointer is cleared: no Deactivate call and no OnActiveFormChange for a form that is
    // going away.
    if (activeForm_ == form) activeForm_ = nullptr;
}

void TScreen::SetActiveForm(TCustomForm* form) {
    if (form == activeForm_) return;
    TCustomForm* old = activeForm_;
    // Set before the calls below, so that their handlers already see the new form, and asking
    // again for the same one returns at once.
    activeForm_ = form;
    if (form) {
        forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
        forms_.insert(forms_.begin(), form);
    }
    if (old) old->Deactivate();
    if (form) form->Activate();
    if (OnActiveFormChange) OnActiveFormChange(this);
}

void TScreen::SetCursor(TCursor cursor) {
    if (cursor == cursor_) return;
    EnsureQtApplication();
    // Qt stacks override cursors. Taking the old one off before putting a new one on keeps at most
    // one from here on the stack, and crDefault means none.
    if (cursor_ != crDefault) QApplication::restoreOverrideCursor();
    cursor_ = cursor;
    if (cursor != crDefault) QApplication::setOverrideCursor(QCursor(ToQtCursor(cursor)));
}

int TScreen::Width() const {
    EnsureQtApplication();
    QScreen* s = QGuiApplication::primaryScreen();
    // Without a primary screen the width is 0.
    return s ? s->geometry().width() : 0;
}

int TScreen::Height() const {
    EnsureQtApplication();
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 0;
}

std::vector<std::string> TScreen::Fonts() const {
    EnsureQtApplication();
    std::vector<std::string> names;
    for (const QString& family : QFontDatabase::families()) names.push_back(family.toStdString());
    return names;
}

TFont& TScreen::IconFont() {
    // Made at the first request; later calls return the same font, so changes made to it last.
    if (!iconFont_) iconFont_ = std::make_unique<TFont>();
    return *iconFont_;
}

TFont& TScreen::MenuFont() {
    if (!menuFont_) menuFont_ = std::make_unique<TFont>();
    return *menuFont_;
}

TFont& TScreen::HintFont() {
    if (!hintFont_) hintFont_ = std::make_unique<TFont>();
    return *hintFont_;
}

// ---- Grabbing -------------------------------------------------------------------------------

void GrabToPng(TControl& control, const std::string& fileName) {
    EnsureQtApplication();
    // Lets pending events such as layout and showing run, so that the picture has the control's
    // current state.
    QCoreApplication::processEvents();
    QWidget* w = control.Widget();
    // An MDI child is grabbed through its parent widget, if there is one, so what that widget
    // draws around the form is in the picture as well.
    if (auto* form = dynamic_cast<TCustomForm*>(&control); form && form->MDIParent())
        w = w->parentWidget() ? w->parentWidget() : w;
    QPixmap pixmap = w->grab();
    if (!pixmap.save(QString::fromStdString(fileName), "PNG"))
        throw base::EInOutError("Cannot write " + fileName);
}

}  // namespace vcl
