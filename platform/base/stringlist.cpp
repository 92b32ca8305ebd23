/*
 * Keeps an ordered vector of strings with an integer slot each, and converts it to and from
 * delimited text, line text and GBK files. The parsers clear the list and feed each piece through
 * Add, so a sorted list orders its input and applies its duplicate rule while loading. Binary
 * search in Find gives both lookup and insertion place, and it relies on the items being in
 * CompareStrings order whenever sorted_ is set. For that reason the calls that place strings by
 * position refuse a sorted list, and a change of case sensitivity sorts it again.
 */
#include "platform/base/stringlist.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <numeric>
#include <sstream>

#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/paths.h"
#include "platform/base/strutils.h"

namespace base {

namespace {

// The text up to the first NUL character, where the class library's texts end.
std::string_view UpToNul(std::string_view text) {
    // Without a NUL, find gives npos and substr keeps the whole text.
    return text.substr(0, text.find('\0'));
}

std::string IndexError(int index) {
    return "List index out of bounds (" + std::to_string(index) + ")";
}

}  // namespace

int TStringList::CompareStrings(std::string_view a, std::string_view b) const {
    return caseSensitive_ ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= Count()) throw EStringListError(IndexError(index));
}

void TStringList::CheckUnsorted() const {
    if (sorted_) throw EStringListError("Operation not allowed on sorted list");
}

const std::string& TStringList::Strings(int index) const {
    CheckIndex(index);
    return items_[static_cast<std::size_t>(index)].text;
}

void TStringList::SetStrings(int index, std::string value) {
    CheckUnsorted();
    CheckIndex(index);
    items_[static_cast<std::size_t>(index)].text = std::move(value);
}

TStringList::TObject TStringList::Objects(int index) const {
    CheckIndex(index);
    return items_[static_cast<std::size_t>(index)].object;
}

void TStringList::SetObjects(int index, TObject object) {
    CheckIndex(index);
    items_[static_cast<std::size_t>(index)].object = object;
}

int TStringList::Add(std::string s) {
    return AddObject(std::move(s), 0);
}

int TStringList::AddObject(std::string s, TObject object) {
    int index = Count();
    // Find sets index even when it returns false, so a new string goes to its sorted place. An
    // accepted duplicate lands before its equals. An unsorted list skips Find and appends at
    // Count().
    if (sorted_ && Find(s, index)) {
        // The item already there keeps its own object; the one passed in is dropped.
        if (duplicates_ == dupIgnore) return index;
        if (duplicates_ == dupError) throw EStringListError("Duplicates not allowed");
    }
    items_.insert(items_.begin() + index, Item{std::move(s), object});
    return index;
}

void TStringList::Insert(int index, std::string s) {
    InsertObject(index, std::move(s), 0);
}

void TStringList::InsertObject(int index, std::string s, TObject object) {
    CheckUnsorted();
    // An index equal to Count() is allowed and appends.
    if (index < 0 || index > Count()) throw EStringListError(IndexError(index));
    items_.insert(items_.begin() + index, Item{std::move(s), object});
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    items_.erase(items_.begin() + index);
}

void TStringList::Exchange(int index1, int index2) {
    CheckUnsorted();
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(items_[static_cast<std::size_t>(index1)], items_[static_cast<std::size_t>(index2)]);
}

void TStringList::Move(int curIndex, int newIndex) {
    // Equal indexes return before any check, so this case raises nothing, even on a sorted list.
    if (curIndex == newIndex) return;
    CheckUnsorted();
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    Item item = std::move(items_[static_cast<std::size_t>(curIndex)]);
    items_.erase(items_.begin() + curIndex);
    // newIndex counts positions after the removal: moving 0 to 2 in A, B, C gives B, C, A.
    items_.insert(items_.begin() + newIndex, std::move(item));
}

void TStringList::AddStrings(const TStringList& strings) {
    const std::vector<Item> added = strings.items_;  // strings may be this list
    for (const Item& item : added) AddObject(item.text, item.object);
}

void TStringList::Assign(const TStringList& source) {
    // Clearing first would lose the contents if the source were this list.
    if (&source == this) return;
    Clear();
    AddStrings(source);
}

bool TStringList::Find(std::string_view s, int& index) const {
    // lower_bound finds the first item not less than s. In "a", "c" a search for "b" sets index to
    // 1 and returns false; a search for "d" sets it to 2, the end.
    const auto place = std::lower_bound(items_.begin(), items_.end(), s,
                                        [&](const Item& item, std::string_view value) {
                                            return CompareStrings(item.text, value) < 0;
                                        });
    index = static_cast<int>(place - items_.begin());
    return place != items_.end() && CompareStrings(place->text, s) == 0;
}

int TStringList::IndexOf(std::string_view s) const {
    if (sorted_) {
        int index = 0;
        return Find(s, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i) {
        if (CompareStrings(items_[static_cast<std::size_t>(i)].text, s) == 0) return i;
    }
    return -1;
}

int TStringList::IndexOfName(std::string_view name) const {
    // The scan is linear even on a sorted list, because the order is that of whole lines and not
    // of names. Lines without '=' never match.
    for (int i = 0; i < Count(); ++i) {
        const std::string& text = items_[static_cast<std::size_t>(i)].text;
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos &&
            CompareStrings(std::string_view(text).substr(0, equals), name) == 0) {
            return i;
        }
    }
    return -1;
}

std::string TStringList::Names(int index) const {
    const std::string& text = Strings(index);
    const std::size_t equals = text.find('=');
    return equals == std::string::npos ? std::string() : text.substr(0, equals);
}

std::string TStringList::ValueFromIndex(int index) const {
    const std::string& text = Strings(index);
    const std::size_t equals = text.find('=');
    return equals == std::string::npos ? std::string() : text.substr(equals + 1);
}

std::string TStringList::Values(std::string_view name) const {
    const int index = IndexOfName(name);
    // A missing name and a name with nothing after its '=' both give an empty string.
    return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStringList::SetValue(std::string_view name, std::string_view value) {
    const int index = IndexOfName(name);
    if (value.empty()) {
        if (index >= 0) Delete(index);
        return;
    }
    std::string line = std::string(name) + "=" + std::string(value);
    if (index < 0) {
        Add(std::move(line));
    } else if (sorted_) {
        // A new value may move the line elsewhere in the order.
        const TObject object = Objects(index);
        // The old line must go before the new one is added: with an unchanged value, Find would
        // otherwise meet the old line and treat the new one as a duplicate.
        Delete(index);
        AddObject(std::move(line), object);
    } else {
        items_[static_cast<std::size_t>(index)].text = std::move(line);
    }
}

std::string TStringList::DelimitedText() const {
    return JoinDelimited(delimiter_, quoteChar_);
}

void TStringList::SetDelimitedText(std::string_view text) {
    SplitDelimited(text, delimiter_, quoteChar_);
}

std::string TStringList::CommaText() const {
    return JoinDelimited(',', '"');
}

void TStringList::SetCommaText(std::string_view text) {
    SplitDelimited(text, ',', '"');
}

std::string TStringList::JoinDelimited(char delimiter, char quoteChar) const {
    // Joined plainly, one empty string would give an empty text, which reads back as no strings at
    // all.
    if (Count() == 1 && items_.front().text.empty()) return std::string(2, quoteChar);
    std::string result;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const std::string& text = items_[i].text;
        if (i > 0) result += delimiter;
        // The unsigned cast keeps bytes from 0x80 up, as in UTF-8 Chinese text, from counting as
        // control characters where char is signed.
        const bool quote = std::any_of(text.begin(), text.end(), [&](char c) {
            return static_cast<unsigned char>(c) <= ' ' || c == quoteChar || c == delimiter;
        });
        if (!quote) {
            result += text;
            continue;
        }
        result += quoteChar;
        for (char c : text) {
            if (c == quoteChar) result += quoteChar;
            result += c;
        }
        result += quoteChar;
    }
    return result;
}

// With ',' and '"', the text a, "b ""c""", gives three strings: a, then b "c", then an empty one
// for the delimiter at the end.
void TStringList::SplitDelimited(std::string_view text, char delimiter, char quoteChar) {
    text = UpToNul(text);
    Clear();
    std::size_t p = 0;
    auto skipBlanks = [&] {
        while (p < text.size() && static_cast<unsigned char>(text[p]) <= ' ') ++p;
    };
    skipBlanks();
    while (p < text.size()) {
        std::string item;
        if (text[p] == quoteChar) {
            // A doubled quote character inside stands for one; a missing closing quote takes
            // the rest of the text.
            ++p;
            while (p < text.size()) {
                if (text[p] == quoteChar) {
                    if (p + 1 < text.size() && text[p + 1] == quoteChar) {
                        item += quoteChar;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            // Standing on a delimiter, this takes an empty item, so a,,b gives a, an empty string
            // and b. A blank also ends an item, so "a b" gives two.
            const std::size_t start = p;
            while (p < text.size() && static_cast<unsigned char>(text[p]) > ' ' &&
                   text[p] != delimiter) {
                ++p;
            }
            item = text.substr(start, p - start);
        }
        Add(std::move(item));
        skipBlanks();
        if (p < text.size() && text[p] == delimiter) {
            // The loop ends once this last delimiter is passed, so the empty string behind it has
            // to be added here.
            if (p + 1 == text.size()) Add(std::string());
            ++p;
            skipBlanks();
        }
    }
}

std::string TStringList::Text() const {
    std::string text;
    for (const Item& item : items_) text += item.text + "\r\n";
    return text;
}

void TStringList::SetText(std::string_view text) {
    text = UpToNul(text);
    Clear();
    std::size_t p = 0;
    while (p < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", p), text.size());
        Add(std::string(text.substr(p, end - p)));
        p = end;
        // CR and LF are skipped as a pair, so CR LF ends one line, while two LFs in a row leave an
        // empty string between them. A line end at the close of the text adds nothing.
        if (p < text.size() && text[p] == '\r') ++p;
        if (p < text.size() && text[p] == '\n') ++p;
    }
}

void TStringList::SetSorted(bool sorted) {
    if (sorted == sorted_) return;
    // Sorting has to come before the flag is set, since CustomSort does nothing on a list marked
    // sorted.
    if (sorted) Sort();
    sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive) {
    if (caseSensitive == caseSensitive_) return;
    caseSensitive_ = caseSensitive;
    if (sorted_) {
        // Sort would return at once here because sorted_ is set, so SortItems is called directly,
        // after the new flag that CompareStrings reads. Strings that have become equal all stay,
        // whatever Duplicates says.
        SortItems([](const TStringList& list, int a, int b) {
            return list.CompareStrings(list.items_[static_cast<std::size_t>(a)].text,
                                       list.items_[static_cast<std::size_t>(b)].text);
        });
    }
}

void TStringList::Sort() {
    CustomSort([](const TStringList& list, int a, int b) {
        return list.CompareStrings(list.items_[static_cast<std::size_t>(a)].text,
                                   list.items_[static_cast<std::size_t>(b)].text);
    });
}

void TStringList::CustomSort(const TStringListSortCompare& compare) {
    if (!sorted_ && Count() > 1) SortItems(compare);
}

void TStringList::SortItems(const TStringListSortCompare& compare) {
    // The comparison takes indexes into the list as it stands, so the order is worked out on
    // a permutation and applied at the end.
    std::vector<int> order(items_.size());
    std::iota(order.begin(), order.end(), 0);
    // Equal strings keep their earlier order. The strings b, c, a give the permutation 2, 0, 1; no
    // item moves until the sort is done, so the indexes passed to compare stay valid.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(items_.size());
    for (int index : order) sorted.push_back(std::move(items_[static_cast<std::size_t>(index)]));
    items_ = std::move(sorted);
}

void TStringList::LoadFromFile(std::string_view fileName) {
    const std::string path = paths::MapWindowsPath(fileName);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // errno is saved first, because building the message may change it.
        const int error = errno;
        throw EInOutError("Cannot open file \"" + path + "\". " + std::strerror(error), error);
    }
    std::ostringstream bytes;
    // An empty file sets the fail state on bytes, not on file, so it passes the check below and
    // leaves an empty list.
    bytes << file.rdbuf();
    if (file.bad()) throw EInOutError("Cannot read file \"" + path + "\"");
    // The conversion runs before SetText clears the list, so a file that is not GBK leaves the old
    // contents in place.
    SetText(GbkToUtf8(bytes.str()));
}

void TStringList::SaveToFile(std::string_view fileName) const {
    const std::string path = paths::MapWindowsPath(fileName);
    // Converting before the file is opened means that a text GBK cannot hold throws while the
    // existing file is still untouched; opening truncates it.
    const std::string bytes = Utf8ToGbk(Text());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        const int error = errno;
        throw EInOutError("Cannot create file \"" + path + "\". " + std::strerror(error), error);
    }
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write error such as a full disk may show only now; the
    // state is tested afterwards.
    file.close();
    if (!file) throw EInOutError("Cannot write file \"" + path + "\"");
}

}  // namespace base
