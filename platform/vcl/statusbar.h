/*
 * Models a status bar as a bar object that owns an ordered list of panels, with text, width,
 * style, alignment and bevel kept per panel. TStatusBar holds one TStatusPanels, which in turn
 * owns its TStatusPanel objects, and both keep a plain pointer back to the bar. The private
 * constructors leave the making of panels to the list and the making of the list to the bar. The
 * simple text and its switch live in the bar itself, apart from the panels.
 */
#pragma once

// Status bars and their panels.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/stdctrls.h"

namespace vcl {

class TStatusBar;
enum TStatusPanelStyle { psText, psOwnerDraw };
enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };

class TStatusPanel : public TPersistent {
public:
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    int Width() const { return width_; }
    void SetWidth(int width);
    TStatusPanelStyle Style() const { return style_; }
    void SetStyle(TStatusPanelStyle style);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    TStatusPanelBevel Bevel() const { return bevel_; }
    void SetBevel(TStatusPanelBevel bevel);
    int Index() const;

private:
    friend class TStatusPanels;
    explicit TStatusPanel(TStatusBar* bar) : bar_(bar) {}
    // Not owned: the bar owns the list and the list owns this panel.
    TStatusBar* bar_;
    std::string text_;
    int width_ = 50;
    TStatusPanelStyle style_ = psText;
    TAlignment alignment_ = taLeftJustify;
    TStatusPanelBevel bevel_ = pbLowered;
};

class TStatusPanels : public TPersistent {
public:
    TStatusPanel* Add();
    int Count() const { return static_cast<int>(panels_.size()); }
    TStatusPanel* Items(int index) const;
    TStatusPanel* operator[](int index) const { return Items(index); }
    void Delete(int index);
    void Clear();

private:
    friend class TStatusBar;
    friend class TStatusPanel;
    explicit TStatusPanels(TStatusBar* bar) : bar_(bar) {}
    TStatusBar* bar_;
    // Holding panels by unique_ptr keeps the addresses handed out by Items unchanged while the
    // vector grows. A pointer kept by a caller is dead once its panel is removed from here.
    std::vector<std::unique_ptr<TStatusPanel>> panels_;
};

using TDrawPanelEvent =
    std::function<void(TStatusBar* statusBar, TStatusPanel* panel, const TRect& rect)>;

// A bar of panels at the bottom of a form; an owner-drawn panel is drawn by OnDrawPanel on
// the bar's Canvas. The last panel takes the rest of the bar.
class TStatusBar : public TCustomControl {
public:
    explicit TStatusBar(TComponent* owner);
    ~TStatusBar() override;
    TStatusPanels& Panels() { return *panels_; }
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool on);
    const std::string& SimpleText() const { return simpleText_; }
    void SetSimpleText(const std::string& text);
    bool SizeGrip() const { return sizeGrip_; }
    void SetSizeGrip(bool on) { sizeGrip_ = on; }
    // Where a panel lies on the bar.
    TRect PanelRect(int index) const;

    TDrawPanelEvent OnDrawPanel;

protected:
    void Paint() override;

private:
    std::unique_ptr<TStatusPanels> panels_;
    bool simplePanel_ = false;
    std::string simpleText_;
    bool sizeGrip_ = true;
};

}  // namespace vcl
