/*
 * Keeps a row of QTabBar tabs in step with a list of pages or strings. In a page control, program
 * calls go through SetActivePage to ShowActive, which shows one page and hides the rest; a click
 * goes through SimulateSelectTab and UserSelects, which add OnChanging and OnChange around the
 * same call. TTabControl has no pages and keeps just an index into its strings. Both set updating_
 * while they alter the bar themselves, and their click handlers do nothing meanwhile. At the end a
 * "select" step for scripts is registered during static initialization.
 */
#include "platform/vcl/pagecontrol.h"

#include <QTabBar>
#include <algorithm>

#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/comctrls_qt.h"
#include "platform/vcl/controls_qt.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/strings_qt.h"
#include "platform/vcl/uiscript.h"

namespace vcl {

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner, NewWidget<PaintedWidget>()) {
    // A sheet starts hidden because ShowActive skips pages whose Visible() is already right: the
    // first activation is then a real change and fires OnShow.
    SetVisibleFlag(false);
    Widget()->hide();
}

TTabSheet::~TTabSheet() {
    if (pageControl_) pageControl_->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* control) {
    if (control == pageControl_) return;
    if (pageControl_) pageControl_->RemovePage(this);
    // Set before InsertPage, since SetActivePage turns away a page whose pageControl_ is another
    // control and TabIndex gives -1 without one.
    pageControl_ = control;
    if (control) {
        SetParent(control);
        control->InsertPage(this);
    }
}

int TTabSheet::PageIndex() const {
    if (!pageControl_) return -1;
    auto& pages = pageControl_->pages_;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int index) {
    if (!pageControl_) return;
    auto& pages = pageControl_->pages_;
    pages.erase(std::find(pages.begin(), pages.end(), this));
    // The sheet is already taken out here, so size() is the last valid place. With three pages,
    // index 5 is clamped to 2 and the sheet goes to the end.
    index = std::clamp(index, 0, static_cast<int>(pages.size()));
    pages.insert(pages.begin() + index, this);
    pageControl_->UpdateTabs();
}

void TTabSheet::SetTabVisible(bool on) {
    tabVisible_ = on;
    if (!pageControl_) return;
    // tabVisible_ is already false, so FindNextPage cannot return this sheet; with no other
    // visible tab it gives nullptr and no page stays active. The bar still has the old tab at this
    // point, and the UpdateTabs below puts its current index right.
    if (!on && pageControl_->activePage_ == this)
        pageControl_->SetActivePage(pageControl_->FindNextPage(this, true, true));
    pageControl_->UpdateTabs();
}

// Counts the visible tabs before this one. For pages A, B and C with B's tab hidden, C has
// TabIndex 1 but PageIndex 2.
int TTabSheet::TabIndex() const {
    if (!pageControl_ || !tabVisible_) return -1;
    int index = 0;
    for (TTabSheet* p : pageControl_->pages_) {
        if (p == this) return index;
        if (p->tabVisible_) ++index;
    }
    return -1;
}

void TTabSheet::SetTextValue(const std::string& text) {
    TControl::SetTextValue(text);
    if (pageControl_) pageControl_->UpdateTabs();
}

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner, NewWidget<PaintedWidget>()) {
    auto* bar = new QTabBar(Widget());
    bar->setDrawBase(true);
    bar->setExpanding(false);
    bar->setFocusPolicy(Qt::NoFocus);
    tabBar_ = bar;
    QObject::connect(bar, &QTabBar::tabBarClicked, bar, [this](int index) {
        // Qt reports -1 for a click beside the tabs. It must not get through, because sheets with
        // hidden tabs have TabIndex -1 too.
        if (!updating_ && index >= 0) SimulateSelectTab(index);
    });
    bar->show();
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl() {
    SetDestroying();
    // Sheets may be destroyed after the control; with the pointer cleared their destructor no
    // longer calls RemovePage on it.
    for (TTabSheet* p : pages_) p->pageControl_ = nullptr;
}

TTabSheet* TPageControl::Pages(int index) const {
    if (index < 0 || index >= PageCount()) IndexError(index);
    return pages_[static_cast<std::size_t>(index)];
}

void TPageControl::InsertPage(TTabSheet* page) {
    pages_.push_back(page);
    page->SetAlign(alClient);
    // The tab has to exist before SetActivePage makes it the current one.
    UpdateTabs();
    if (!activePage_ && page->tabVisible_) SetActivePage(page);
}

void TPageControl::RemovePage(TTabSheet* page) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) return;
    if (activePage_ == page && !ComponentState().Contains(csDestroying)) {
        // Looked up before the erase, as the search starts from the page's place in the list. The
        // search ends at the page itself when no other tab is visible, and that result becomes
        // nullptr.
        TTabSheet* next = FindNextPage(page, true, true);
        activePage_ = next == page ? nullptr : next;
    }
    pages_.erase(std::find(pages_.begin(), pages_.end(), page));
    page->pageControl_ = nullptr;
    if (!ComponentState().Contains(csDestroying)) {
        UpdateTabs();
        // The removed page is no longer in pages_, so it is neither hidden nor sent OnHide here.
        ShowActive();
    }
}

void TPageControl::UpdateTabs() {
    auto* bar = static_cast<QTabBar*>(tabBar_);
    updating_ = true;
    while (bar->count() > 0) bar->removeTab(0);
    for (TTabSheet* p : pages_)
        if (p->tabVisible_) bar->addTab(IconOf(images_, p->imageIndex_), Q(p->Caption()));
    if (activePage_) bar->setCurrentIndex(activePage_->TabIndex());
    updating_ = false;
    // Captions and icons can change the bar's height, so the bar and the area below it are laid
    // out anew.
    BoundsChanged();
}

// Fires OnShow and OnHide just for pages whose state changes, in page order: going from page 2 to
// page 0 fires OnShow of 0 before OnHide of 2.
void TPageControl::ShowActive() {
    for (TTabSheet* p : pages_) {
        bool show = p == activePage_;
        if (show == p->Visible()) continue;
        p->SetVisibleFlag(show);
        p->Widget()->setVisible(show);
        if (show)
            p->Fire(p->OnShow);
        else
            p->Fire(p->OnHide);
    }
    if (activePage_) {
        auto* bar = static_cast<QTabBar*>(tabBar_);
        updating_ = true;
        bar->setCurrentIndex(activePage_->TabIndex());
        updating_ = false;
    }
    AlignControls();
}

void TPageControl::SetActivePage(TTabSheet* page) {
    if (page && page->pageControl_ != this) return;
    if (page == activePage_) return;
    // The focus leaves a page that is put away.
    if (TCustomForm* form = GetParentForm(this);
        form && activePage_ && form->ActiveControl() &&
        activePage_->ContainsControl(form->ActiveControl()))
        if (CanFocus()) SetFocus();
    // Changed only after the focus test, which needs the page being left.
    activePage_ = page;
    ShowActive();
}

int TPageControl::ActivePageIndex() const {
    return activePage_ ? activePage_->PageIndex() : -1;
}

// An index out of range, such as -1, leaves no page active.
void TPageControl::SetActivePageIndex(int index) {
    SetActivePage(index >= 0 && index < PageCount() ? pages_[static_cast<std::size_t>(index)]
                                                    : nullptr);
}

// Walks the pages as a ring and looks at current last, so it can return current itself. An unknown
// or null current starts where the first step lands on an end: with four pages, forward from 3
// gives 0 and backward from 0 gives 3.
TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward,
                                      bool checkTabVisible) const {
    if (pages_.empty()) return nullptr;
    int count = PageCount();
    auto it = std::find(pages_.begin(), pages_.end(), current);
    int start =
        it == pages_.end() ? (goForward ? count - 1 : 0) : static_cast<int>(it - pages_.begin());
    int i = start;
    do {
        // Adding count before the step back keeps the remainder from going negative.
        i = goForward ? (i + 1) % count : (i + count - 1) % count;
        TTabSheet* p = pages_[static_cast<std::size_t>(i)];
        if (!checkTabVisible || p->tabVisible_) return p;
    } while (i != start);
    return nullptr;
}

// Returns whether the page changed. A null page or the active one asks nothing; when OnChanging
// clears allow, activePage_ stays and OnChange does not fire.
bool TPageControl::UserSelects(TTabSheet* page) {
    if (!page || page == activePage_) return false;
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) {
        ShowActive();
        return false;
    }
    SetActivePage(page);
    Fire(OnChange);
    return true;
}

void TPageControl::SelectNextPage(bool goForward) {
    // Counts as the user's choice, so both events take part. With a single visible tab that is
    // active, the search comes back to it and nothing fires.
    RunInput(this, [&] { UserSelects(FindNextPage(activePage_, goForward, true)); });
}

void TPageControl::SimulateSelectTab(int tabIndex) {
    RunInput(this, [&] {
        for (TTabSheet* p : pages_)
            if (p->TabIndex() == tabIndex) {
                UserSelects(p);
                return;
            }
    });
}

TRect TPageControl::AlignArea() const {
    int top = static_cast<QTabBar*>(tabBar_)->sizeHint().height();
    // A margin of 2 on the sides and below the tabs; max keeps the rectangle from turning inside
    // out. With tabs 24 high, a client area of 289 by 193 gives (2, 26, 287, 191), and one only 10
    // high ends at 26, empty.
    return Rect(2, top + 2, std::max(ClientWidth() - 2, 2), std::max(ClientHeight() - 2, top + 2));
}

void TPageControl::BoundsChanged() {
    auto* bar = static_cast<QTabBar*>(tabBar_);
    bar->setGeometry(0, 0, Width(), bar->sizeHint().height());
    TWinControl::BoundsChanged();
}

// ---- TTabControl ----------------------------------------------------------------------------

TTabControl::TTabControl(TComponent* owner) : TWinControl(owner, NewWidget<PaintedWidget>()) {
    auto* bar = new QTabBar(Widget());
    bar->setExpanding(false);
    bar->setFocusPolicy(Qt::NoFocus);
    tabBar_ = bar;
    QObject::connect(bar, &QTabBar::tabBarClicked, bar, [this](int index) {
        if (!updating_ && index >= 0) SimulateSelectTab(index);
    });
    bar->show();
    auto tabs = std::make_unique<TNotifyStrings>();
    // A change of the strings rebuilds the whole row, so callers need not refresh it.
    tabs->Changed = [this] { Rebuild(); };
    tabs_ = std::move(tabs);
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

TTabControl::~TTabControl() = default;

void TTabControl::Rebuild() {
    auto* bar = static_cast<QTabBar*>(tabBar_);
    updating_ = true;
    while (bar->count() > 0) bar->removeTab(0);
    for (int i = 0; i < tabs_->Count(); ++i) bar->addTab(Q(tabs_->Strings(i)));
    // Keeps tabIndex_ valid without firing events: index 2 with one tab left becomes 0, an emptied
    // list gives -1, and the first tab added to an empty list is selected.
    if (tabIndex_ >= tabs_->Count()) tabIndex_ = tabs_->Count() - 1;
    if (tabIndex_ < 0 && tabs_->Count() > 0) tabIndex_ = 0;
    bar->setCurrentIndex(tabIndex_);
    updating_ = false;
    BoundsChanged();
}

void TTabControl::SetTabIndex(int index) {
    // -1 is allowed and means no tab; other values out of range are ignored. No event fires here.
    if (index < -1 || index >= tabs_->Count()) return;
    tabIndex_ = index;
    updating_ = true;
    static_cast<QTabBar*>(tabBar_)->setCurrentIndex(index);
    updating_ = false;
}

void TTabControl::SimulateSelectTab(int index) {
    RunInput(this, [&] {
        // The current tab and indexes out of range are dropped before OnChanging is asked.
        if (index == tabIndex_ || index < 0 || index >= tabs_->Count()) return;
        bool allow = true;
        if (OnChanging) OnChanging(this, allow);
        if (!allow) {
            SetTabIndex(tabIndex_);
            return;
        }
        SetTabIndex(index);
        Fire(OnChange);
    });
}

TRect TTabControl::AlignArea() const {
    int top = static_cast<QTabBar*>(tabBar_)->sizeHint().height();
    return Rect(2, top + 2, std::max(ClientWidth() - 2, 2), std::max(ClientHeight() - 2, top + 2));
}

void TTabControl::BoundsChanged() {
    auto* bar = static_cast<QTabBar*>(tabBar_);
    bar->setGeometry(0, 0, Width(), bar->sizeHint().height());
    TWinControl::BoundsChanged();
}

}  // namespace vcl

namespace vcl {
namespace {

// A script's "select PAGES CAPTION": the user clicks the tab of that caption, its access key
// ("(&F)" or "&") left out.
const bool selectsTabs = RegisterUiControlStep("select", [](TComponent& target, const std::string& text) {
    // Cuts a closing "(&F)" as a whole before dropping single '&' marks; the other way round "(F)"
    // would remain. "Open(&O)" and "&Open" both become "Open".
    const auto caption = [](std::string tab) {
        if (const std::size_t key = tab.rfind("(&"); key != std::string::npos &&
                                                     tab.size() - key == 4 && tab.back() == ')')
            tab.erase(key);
        std::erase(tab, '&');
        return std::string(base::Trim(tab));
    };
    if (auto* pages = dynamic_cast<TPageControl*>(&target)) {
        // Hidden tabs are passed over, as a user could not click them, and the first matching
        // caption wins.
        for (int i = 0; i < pages->PageCount(); ++i)
            if (TTabSheet* page = pages->Pages(i);
                page->TabVisible() && caption(page->Caption()) == caption(text)) {
                pages->SimulateSelectTab(page->TabIndex());
                // True means that the tab was found and clicked; OnChanging may still have refused
                // the change.
                return true;
            }
        throw base::EConvertError("no tab " + text);
    }
    if (auto* tabs = dynamic_cast<TTabControl*>(&target)) {
        for (int i = 0; i < tabs->Tabs().Count(); ++i)
            if (caption(tabs->Tabs()[i]) == caption(text)) {
                tabs->SimulateSelectTab(i);
                return true;
            }
        throw base::EConvertError("no tab " + text);
    }
    // A target of another kind gives false, whereas a missing tab in a fitting control throws.
    return false;
});

}  // namespace
}  // namespace vcl
