#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// What a sorted list does with a string it already holds.
enum TDuplicates { dupIgnore, dupAccept, dupError };

// A list of strings, as the class library's TStringList, each string with a data slot
// (Objects) for the integer or the pointer a program keeps beside it.
//
// Strings are compared without regard to ASCII letter case unless CaseSensitive is set; other
// characters compare by their GBK bytes, which is the order the suite's Chinese texts had.
// An index out of range raises EStringListError "List index out of bounds (<index>)".
// While Sorted is set the list stays in order: Add puts a string at its place (and applies
// Duplicates), and the calls that would place a string elsewhere (Insert, SetStrings,
// Exchange, Move) raise EStringListError "Operation not allowed on sorted list".
class TStringList {
public:
    using TObject = std::intptr_t;
    // Negative, zero or positive as the string at index1 sorts before, with or after the one
    // at index2.
    using TStringListSortCompare = std::function<int(const TStringList&, int, int)>;

    TStringList() = default;

    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& Strings(int index) const;
    const std::string& operator[](int index) const { return Strings(index); }
    void SetStrings(int index, std::string value);
    TObject Objects(int index) const;
    void SetObjects(int index, TObject object);

    // The index the string got; in a sorted list under dupIgnore, the index of the string
    // that was there already.
    int Add(std::string s);
    int AddObject(std::string s, TObject object);
    void Insert(int index, std::string s);
    void InsertObject(int index, std::string s, TObject object);
    void Delete(int index);
    void Clear() { items_.clear(); }
    void Exchange(int index1, int index2);
    void Move(int curIndex, int newIndex);

    // Appends every string of `strings` with its object; Assign replaces the contents by them
    // (this list's Sorted, Duplicates and CaseSensitive stay as they are).
    void AddStrings(const TStringList& strings);
    void Assign(const TStringList& source);

    // The index of the first string equal to s, -1 when there is none.
    int IndexOf(std::string_view s) const;
    // Whether s is in the sorted list; `index` is then its place, otherwise the place where it
    // would go. Only meaningful while Sorted is set.
    bool Find(std::string_view s, int& index) const;

    // "name=value" lines. Names(i) is the text before the first '=' ("" when there is none),
    // ValueFromIndex(i) the text after it.
    int IndexOfName(std::string_view name) const;
    std::string Names(int index) const;
    std::string Values(std::string_view name) const;
    std::string ValueFromIndex(int index) const;
    // Replaces the value of the first line of that name, or adds a line; an empty value
    // deletes the line.
    void SetValue(std::string_view name, std::string_view value);

    // The strings separated by ',' with '"' as quote character.
    std::string CommaText() const;
    void SetCommaText(std::string_view text);

    // A string holding a blank, a control character, the delimiter or the quote character is
    // written in quotes, the quote character doubled inside; a single empty string as two
    // quotes. Reading, quoted items lose their quotes, unquoted items end at a blank, a control
    // character or the delimiter, and a delimiter at the very end adds an empty string.
    char Delimiter() const { return delimiter_; }
    void SetDelimiter(char delimiter) { delimiter_ = delimiter; }
    char QuoteChar() const { return quoteChar_; }
    void SetQuoteChar(char quoteChar) { quoteChar_ = quoteChar; }
    std::string DelimitedText() const;
    void SetDelimitedText(std::string_view text);

    // Every string followed by CR LF. Setting splits at CR LF, LF or CR.
    std::string Text() const;
    void SetText(std::string_view text);

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool caseSensitive);

    // Both do nothing on a sorted list, which is in order already.
    void Sort();
    void CustomSort(const TStringListSortCompare& compare);

    // GBK files with CR LF line ends; paths as paths::MapWindowsPath takes them. EInOutError
    // when the file cannot be read or written, EConvertError when it is not GBK.
    void LoadFromFile(std::string_view fileName);
    void SaveToFile(std::string_view fileName) const;

    // Compares two strings as this list does.
    int CompareStrings(std::string_view a, std::string_view b) const;

private:
    struct Item {
        std::string text;
        TObject object = 0;
    };
    void CheckIndex(int index) const;
    void CheckUnsorted() const;
    void SortItems(const TStringListSortCompare& compare);
    std::string JoinDelimited(char delimiter, char quoteChar) const;
    void SplitDelimited(std::string_view text, char delimiter, char quoteChar);

    std::vector<Item> items_;
    bool sorted_ = false;
    bool caseSensitive_ = false;
    TDuplicates duplicates_ = dupIgnore;
    char delimiter_ = ',';
    char quoteChar_ = '"';
};

}  // namespace base
