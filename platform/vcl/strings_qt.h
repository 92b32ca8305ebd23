#pragma once

// The lists of texts that controls show, bound to their Qt widgets. Public headers never
// include it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/classes.h"

class QComboBox;
class QListWidget;
class QTextDocument;

namespace vcl {

std::unique_ptr<TStrings> NewComboItems(QComboBox* combo);
std::unique_ptr<TStrings> NewListItems(QListWidget* list);
// The lines of a text document (a memo's, a rich edit's).
std::unique_ptr<TStrings> NewDocumentLines(QTextDocument* document);
// A text document's lines end in LF; the class library's texts in CR LF (CR alone also ends a
// line when a text is set).
std::string CrLfText(const std::string& documentText);
std::string DocumentText(const std::string& text);
// New items of the list get a check box.
void SetListItemsCheckable(TStrings& items, bool on);

// Texts held in memory; Changed runs after every change (a radio group rebuilds its buttons,
// a tab control its tabs).
class TNotifyStrings : public TStrings {
public:
    int Count() const override { return static_cast<int>(items_.size()); }
    std::string Strings(int index) const override;
    void SetStrings(int index, const std::string& text) override;
    TObject* Objects(int index) const override;
    void SetObjects(int index, TObject* object) override;
    void Insert(int index, const std::string& text) override;
    void Delete(int index) override;
    void Clear() override;

    std::function<void()> Changed;

private:
    void Notify() {
        if (Changed) Changed();
    }
    struct Item {
        std::string text;
        TObject* object = nullptr;
    };
    std::vector<Item> items_;
};

}  // namespace vcl
