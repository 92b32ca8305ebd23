#pragma once

// Page controls and tab controls: pages of controls, or one area under a row of tabs.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/imglist.h"
#include "platform/vcl/stdctrls.h"

namespace vcl {

class TPageControl;

// A page of a page control; its Caption is the tab's text.
class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* owner);
    ~TTabSheet() override;
    TPageControl* PageControl() const { return pageControl_; }
    void SetPageControl(TPageControl* control);
    int PageIndex() const;
    void SetPageIndex(int index);
    bool TabVisible() const { return tabVisible_; }
    void SetTabVisible(bool on);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index) { imageIndex_ = index; }
    // The index of the sheet's tab among the visible tabs, or -1.
    int TabIndex() const;

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

protected:
    void SetTextValue(const std::string& text) override;

private:
    friend class TPageControl;
    TPageControl* pageControl_ = nullptr;
    bool tabVisible_ = true;
    int imageIndex_ = -1;
};

// Tabbed pages. The user's choice of a tab asks OnChanging, then fires OnChange; setting
// ActivePage from the program fires neither.
class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* owner);
    ~TPageControl() override;
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const { return activePage_; }
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;
    void SelectNextPage(bool goForward);
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images) { images_ = images; }
    // The user clicks the tab with that index among the visible tabs.
    void SimulateSelectTab(int tabIndex);

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

protected:
    TRect AlignArea() const override;
    void BoundsChanged() override;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    void UpdateTabs();
    void ShowActive();
    bool UserSelects(TTabSheet* page);
    std::vector<TTabSheet*> pages_;
    TTabSheet* activePage_ = nullptr;
    TImageList* images_ = nullptr;
    QWidget* tabBar_;
    bool updating_ = false;
};

// Tabs over one client area; the program shows what belongs to TabIndex.
class TTabControl : public TWinControl {
public:
    explicit TTabControl(TComponent* owner);
    ~TTabControl() override;
    TStrings& Tabs() { return *tabs_; }
    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int index);
    void SimulateSelectTab(int index);

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

protected:
    TRect AlignArea() const override;
    void BoundsChanged() override;

private:
    void Rebuild();
    std::unique_ptr<TStrings> tabs_;
    int tabIndex_ = -1;
    QWidget* tabBar_;
    bool updating_ = false;
};

}  // namespace vcl
