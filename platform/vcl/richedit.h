#pragma once

// The rich edit: a memo for longer texts that can print them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/stdctrls.h"

namespace vcl {

// A memo for longer texts, usually read-only, that can print its text.
class TRichEdit : public TWinControl {
public:
    explicit TRichEdit(TComponent* owner);
    ~TRichEdit() override;
    TStrings& Lines() { return *lines_; }
    bool ReadOnly() const;
    void SetReadOnly(bool on);
    bool PlainText() const { return plainText_; }
    void SetPlainText(bool on) { plainText_ = on; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle style);
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    std::string SelText() const;
    void SelectAll();
    void Clear() { SetText(""); }
    // Prints the lines on Printer() as a document with that title, in the edit's font,
    // long lines wrapped to the page width and a new page where one is full.
    void Print(const std::string& caption);

    TNotifyEvent OnChange;

protected:
    std::string GetText() const override;
    void SetTextValue(const std::string& text) override;
    bool WantsKey(WORD key, TShiftState shift) const override;

private:
    std::unique_ptr<TStrings> lines_;
    bool plainText_ = false, wordWrap_ = true;
    TScrollStyle scrollBars_ = ssBoth;
};

}  // namespace vcl
