#pragma once

// The tab set: a row of tabs, usually under a notebook.

#include <functional>
#include <memory>
#include <string>

#include "platform/vcl/controls.h"

namespace vcl {

using TTabChangeEvent = std::function<void(TObject* sender, int newTab, bool& allowChange)>;

// A change of TabIndex, by the user or the program, asks OnChange (which may refuse), then
// fires OnClick.
class TTabSet : public TWinControl {
public:
    explicit TTabSet(TComponent* owner);
    ~TTabSet() override;
    TStrings& Tabs() { return *tabs_; }
    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int index);
    void SimulateSelectTab(int index);

    TTabChangeEvent OnChange;

protected:
    void BoundsChanged() override;

private:
    void Rebuild();
    std::unique_ptr<TStrings> tabs_;
    int tabIndex_ = -1;
    QWidget* tabBar_;
    bool updating_ = false;
};

}  // namespace vcl
