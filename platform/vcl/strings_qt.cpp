/*
 * Presents the entries of Qt combo boxes, list widgets and text documents as TStrings, and
 * implements a list that holds its own items and calls Notify when its texts change. The Qt
 * adapters keep no copy: each call reads or changes the widget or document, which they do not own
 * and which must outlive them. Combo and list adapters block the widget's signals while inserting,
 * deleting or clearing, so such changes by the program do not look like the user's. Two converters
 * translate between CR LF text and the bare LF form used for documents.
 */
#include "platform/vcl/strings_qt.h"

#include <QComboBox>
#include <QListWidget>
#include <QTextBlock>
#include <QTextDocument>

namespace vcl {

// Expects bare LF breaks: "a\nb" becomes "a\r\nb", but a CR already before an LF would be doubled.
std::string CrLfText(const std::string& documentText) {
    std::string out;
    for (char c : documentText) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string DocumentText(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            plain += '\n';
            // Skips the LF of a pair so that CR LF gives one break; a lone CR also becomes one.
            // "a\r\n\rb" gives "a\n\nb".
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

TObject* ObjectOf(const QVariant& v) {
    // An entry that never had an object set holds an invalid QVariant, which reads as null.
    return v.isValid() ? static_cast<TObject*>(v.value<void*>()) : nullptr;
}

class ComboItems : public TStrings {
public:
    explicit ComboItems(QComboBox* combo) : combo_(combo) {}
    int Count() const override { return combo_->count(); }
    std::string Strings(int index) const override {
        CheckIndex(index, Count());
        return combo_->itemText(index).toStdString();
    }
    void SetStrings(int index, const std::string& text) override {
        CheckIndex(index, Count());
        combo_->setItemText(index, Q(text));
    }
    TObject* Objects(int index) const override {
        CheckIndex(index, Count());
        return ObjectOf(combo_->itemData(index));
    }
    void SetObjects(int index, TObject* object) override {
        CheckIndex(index, Count());
        combo_->setItemData(index, QVariant::fromValue<void*>(object));
    }
    void Insert(int index, const std::string& text) override {
        // One more than Count() is allowed, so that an index equal to Count() appends.
        CheckIndex(index, Count() + 1);
        QSignalBlocker block(combo_);
        // Saved because changing the current index of an editable combo overwrites what is typed
        // in its edit field; it is put back last.
        QString editText = combo_->isEditable() ? combo_->currentText() : QString();
        int current = combo_->currentIndex();
        combo_->insertItem(index, Q(text));
        // A new item neither selects itself nor changes the text shown.
        combo_->setCurrentIndex(current >= index && current >= 0 ? current + 1 : current);
        // The selection follows its entry: with entry 2 current, inserting at 1 makes it 3, while
        // inserting at 3 leaves it at 2. With nothing selected, -1 is restored.
        if (combo_->isEditable()) combo_->setEditText(editText);
    }
    void Delete(int index) override {
        CheckIndex(index, Count());
        QSignalBlocker block(combo_);
        combo_->removeItem(index);
    }
    void Clear() override {
        QSignalBlocker block(combo_);
        // QComboBox::clear also empties the edit field, so an editable combo's text is saved and
        // set again.
        QString editText = combo_->isEditable() ? combo_->currentText() : QString();
        combo_->clear();
        if (combo_->isEditable()) combo_->setEditText(editText);
    }

private:
    QComboBox* combo_;
};

class ListItems : public TStrings {
public:
    explicit ListItems(QListWidget* list) : list_(list) {}
    int Count() const override { return list_->count(); }
    std::string Strings(int index) const override {
        // The check must come before item(), which returns null for an index out of range.
        CheckIndex(index, Count());
        return list_->item(index)->text().toStdString();
    }
    void SetStrings(int index, const std::string& text) override {
        CheckIndex(index, Count());
        list_->item(index)->setText(Q(text));
    }
    TObject* Objects(int index) const override {
        CheckIndex(index, Count());
        return ObjectOf(list_->item(index)->data(Qt::UserRole));
    }
    void SetObjects(int index, TObject* object) override {
        CheckIndex(index, Count());
        list_->item(index)->setData(Qt::UserRole, QVariant::fromValue<void*>(object));
    }
    void Insert(int index, const std::string& text) override {
        CheckIndex(index, Count() + 1);
        QSignalBlocker block(list_);
        auto* item = new QListWidgetItem(Q(text));
        if (Checkable) {
            // The flag only lets the user toggle the box; Qt draws one only once a check state is
            // set, hence both calls.
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        list_->insertItem(index, item);
    }
    void Delete(int index) override {
        CheckIndex(index, Count());
        QSignalBlocker block(list_);
        // takeItem hands ownership to the caller, so the item has to be deleted here.
        delete list_->takeItem(index);
    }
    void Clear() override {
        QSignalBlocker block(list_);
        list_->clear();
    }
    // Read only by Insert: changing it leaves the items already in the list as they are.
    bool Checkable = false;

private:
    QListWidget* list_;
};

// Lines are the document's blocks, that is its paragraphs, so word wrapping does not alter their
// number. Changing a line copies all lines, edits the copy and sets the whole text again, without
// blocking the document's signals.
class DocumentLines : public TStrings {
public:
    explicit DocumentLines(QTextDocument* doc) : doc_(doc) {}
    int Count() const override {
        // An empty document still has one block, so it needs its own case. "a\n" has two blocks,
        // the last one empty, and counts as one line; "a\n\n" counts as two.
        if (doc_->isEmpty()) return 0;
        int n = doc_->blockCount();
        // A text that ends with a line break has no further line.
        if (doc_->lastBlock().text().isEmpty()) --n;
        return n;
    }
    std::string Strings(int index) const override {
        CheckIndex(index, Count());
        return doc_->findBlockByNumber(index).text().toStdString();
    }
    void SetStrings(int index, const std::string& text) override {
        auto lines = All();
        CheckIndex(index, static_cast<int>(lines.size()));
        lines[static_cast<std::size_t>(index)] = text;
        Set(lines);
    }
    // A document has no place for objects here: reading gives null and setting is ignored.
    TObject* Objects(int) const override { return nullptr; }
    void SetObjects(int, TObject*) override {}
    void Insert(int index, const std::string& text) override {
        auto lines = All();
        CheckIndex(index, static_cast<int>(lines.size()) + 1);
        lines.insert(lines.begin() + index, text);
        Set(lines);
    }
    void Delete(int index) override {
        auto lines = All();
        CheckIndex(index, static_cast<int>(lines.size()));
        lines.erase(lines.begin() + index);
        Set(lines);
    }
    void Clear() override { doc_->setPlainText(QString()); }

private:
    std::vector<std::string> All() const {
        std::vector<std::string> lines;
        for (int i = 0; i < Count(); ++i) lines.push_back(Strings(i));
        return lines;
    }
    void Set(const std::vector<std::string>& lines) {
        QString text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The break goes between lines, not after the last: "a" and "b" give "a\nb".
            if (i) text += '\n';
            text += QString::fromStdString(lines[i]);
        }
        doc_->setPlainText(text);
    }
    QTextDocument* doc_;
};

}  // namespace

std::unique_ptr<TStrings> NewDocumentLines(QTextDocument* document) {
    return std::make_unique<DocumentLines>(document);
}

std::unique_ptr<TStrings> NewComboItems(QComboBox* combo) {
    return std::make_unique<ComboItems>(combo);
}

std::unique_ptr<TStrings> NewListItems(QListWidget* list) {
    return std::make_unique<ListItems>(list);
}

void SetListItemsCheckable(TStrings& items, bool on) {
    // A TStrings of another kind fails the cast and is left untouched.
    if (auto* list = dynamic_cast<ListItems*>(&items)) list->Checkable = on;
}

std::string TNotifyStrings::Strings(int index) const {
    CheckIndex(index, Count());
    return items_[static_cast<std::size_t>(index)].text;
}

void TNotifyStrings::SetStrings(int index, const std::string& text) {
    CheckIndex(index, Count());
    items_[static_cast<std::size_t>(index)].text = text;
    // Called after the item is stored, so whoever is notified finds the new text. It is called
    // even if the text is the same.
    Notify();
}

TObject* TNotifyStrings::Objects(int index) const {
    CheckIndex(index, Count());
    return items_[static_cast<std::size_t>(index)].object;
}

void TNotifyStrings::SetObjects(int index, TObject* object) {
    CheckIndex(index, Count());
    // Changing an object does not call Notify, unlike changing a text.
    items_[static_cast<std::size_t>(index)].object = object;
}

void TNotifyStrings::Insert(int index, const std::string& text) {
    CheckIndex(index, Count() + 1);
    items_.insert(items_.begin() + index, Item{text, nullptr});
    Notify();
}

void TNotifyStrings::Delete(int index) {
    CheckIndex(index, Count());
    items_.erase(items_.begin() + index);
    Notify();
}

void TNotifyStrings::Clear() {
    // Clearing an empty list changes nothing and so gives no notification.
    if (items_.empty()) return;
    items_.clear();
    Notify();
}

}  // namespace vcl
