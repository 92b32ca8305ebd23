/*
 * Tests a string list in its several roles: comma or delimited text, lines of text, a sorted list,
 * name=value pairs, strings with attached objects, and a file on disk. ListOf builds an unsorted
 * list and ItemsOf reads it back as a plain vector, so one comparison covers count, order and
 * content. Sorting, duplicate and case settings belong to the list and change what later calls do,
 * so many tests set them first and then add strings. Refused calls are checked for their message
 * and, in several tests, for leaving the items unchanged.
 */
#include "platform/base/stringlist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/paths.h"
#include "testsupport/tempfolder.h"

namespace {

using base::TStringList;
using Strings = std::vector<std::string>;

// A new list is unsorted, so the strings keep the order given and repeated ones stay.
TStringList ListOf(const Strings& strings) {
    TStringList list;
    for (const auto& s : strings) list.Add(s);
    return list;
}

Strings ItemsOf(const TStringList& list) {
    Strings items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list[i]);
    return items;
}

// Pairs items with their text. The tests use it in both directions, for writing and for reading.
struct TextCase {
    Strings items;
    std::string text;
};

TEST(StringListCommaText, QuotesWhatWouldNotReadBack) {
    // A single empty string needs quotes because an empty text reads back as an empty list. In
    // ",x," the commas already show the empty items. Blanks force quotes since the reader splits
    // at them, and a quote inside quotes is doubled.
    const TextCase cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"a", "b"}, "a,b"},
        {{"", "x", ""}, ",x,"},
        {{"a b"}, "\"a b\""},
        {{"a,b"}, "\"a,b\""},
        {{"tab\there"}, "\"tab\there\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"'single'"}, "'single'"},
        {{"固定资产", "工资 表"}, "固定资产,\"工资 表\""},
        {{"Code=001", "x=a b"}, "Code=001,\"x=a b\""},
    };
    for (const auto& c : cases) EXPECT_EQ(ListOf(c.items).CommaText(), c.text) << c.text;
}

TEST(StringListCommaText, SplitsAtBlanksAndCommasAndUnquotes) {
    // Blanks around a comma belong to that one delimiter, so "  a ,  b  " gives two items, while
    // two commas enclose an empty one. The NUL case passes its length, as the string would
    // otherwise end at the NUL before the list saw it.
    const TextCase cases[] = {
        {{"a", "b"}, "a,b"},
        {{"a", "b"}, "a b"},
        {{"a", "b"}, "  a ,  b  "},
        {{"a", "", "b"}, "a,,b"},
        {{"a", ""}, "a,"},
        {{"a"}, "a, "},  // only a delimiter right at the end adds an empty string
        {{}, ""},
        {{}, "   "},
        {{""}, "\"\""},
        {{"a b", "c"}, "\"a b\",c"},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"ab", "cd"}, "\"ab\"cd"},    // the quoted item ends at its closing quote
        {{"open end"}, "\"open end"},  // no closing quote: the rest of the text
        {{"工资", "表"}, "工资 表"},
        {{"a"}, std::string("a\0,b", 4)},  // the text ends at a NUL
    };
    for (const auto& c : cases) {
        TStringList list;
        // This string must be gone afterwards, since setting the text replaces the contents.
        list.Add("left over");
        list.SetCommaText(c.text);
        EXPECT_EQ(ItemsOf(list), c.items) << '[' << c.text << ']';
    }
}

TEST(StringListCommaText, RoundTrips) {
    // Lists whose items contain the very characters the format uses, or nothing at all.
    const Strings hard[] = {
        {""},
        {"", ""},
        {"a", "", "c"},
        {" lead", "trail ", "in side"},
        {"\"", "\"\"", "a\"b", "\"quoted\""},
        {",", ",,", "a,b"},
        {"固定资产 管理", "编号,名称"},
    };
    for (const auto& items : hard) {
        TStringList list;
        list.SetCommaText(ListOf(items).CommaText());
        EXPECT_EQ(ItemsOf(list), items) << ListOf(items).CommaText();
    }
}

TEST(StringListDelimitedText, UsesItsDelimiterAndQuoteCharacter) {
    TStringList list;
    list.SetDelimiter(';');
    list.SetQuoteChar('\'');
    // The blank after the closing quote separates items as well, so "d,e" is an item of its own.
    // Its comma is ordinary text here.
    list.SetDelimitedText("a;'b;c';'it''s' d,e");
    EXPECT_EQ(ItemsOf(list), (Strings{"a", "b;c", "it's", "d,e"}));
    // The blank in the input comes back as ';'. Quotes appear only where an item contains the
    // delimiter or the quote character, so "d,e" goes without.
    EXPECT_EQ(list.DelimitedText(), "a;'b;c';'it''s';d,e");
    // CommaText keeps to ',' and '"' whatever the list's own characters are.
    EXPECT_EQ(list.CommaText(), "a,b;c,it's,\"d,e\"");
    list.SetCommaText("x,y");
    EXPECT_EQ(list.Delimiter(), ';');
    EXPECT_EQ(list.DelimitedText(), "x;y");
}

TEST(StringListText, JoinsWithCrLfAndSplitsAtEveryLineEnd) {
    // The last line gets a line end too. This keeps a list with one empty string, "\r\n", apart
    // from an empty list, "".
    EXPECT_EQ(ListOf({"a", "b"}).Text(), "a\r\nb\r\n");
    EXPECT_EQ(ListOf({}).Text(), "");
    EXPECT_EQ(ListOf({""}).Text(), "\r\n");
    // CR LF is one line end, but LF CR is two. In "a\r\r\nb" the first CR ends "a" and the CR LF
    // after it ends an empty line.
    const TextCase cases[] = {
        {{"a", "b"}, "a\r\nb\r\n"},
        {{"a", "b"}, "a\r\nb"},
        {{"a", "b"}, "a\nb\n"},
        {{"a", "b"}, "a\rb"},
        {{"a", "", "b"}, "a\r\n\r\nb"},
        {{"a", "", "b"}, "a\n\nb"},
        {{"a", "", "b"}, "a\r\r\nb"},
        {{"", ""}, "\n\r"},
        {{}, ""},
        {{"工资", " x "}, "工资\r\n x \r\n"},
    };
    for (const auto& c : cases) {
        TStringList list;
        list.SetText(c.text);
        EXPECT_EQ(ItemsOf(list), c.items) << testing::PrintToString(c.text);
    }
}

TEST(StringListSorted, AddPutsEachStringInItsPlaceAndAppliesDuplicates) {
    struct Case {
        const char* name;
        base::TDuplicates duplicates;
        bool caseSensitive;
        Strings added;
        Strings expected;
        // What each Add returned at the time of its call, not the final positions. In the first
        // case "b" gets 0, "a" gets 0 and moves "b" to 1, "B" gets 1 as the place of the existing
        // "b", and "c" gets 2.
        std::vector<int> indexes;
    } cases[] = {
        {"ignore", base::dupIgnore, false, {"b", "a", "B", "c"}, {"a", "b", "c"}, {0, 0, 1, 2}},
        {"accept",
         base::dupAccept,
         false,
         {"b", "a", "B", "c"},
         {"a", "B", "b", "c"},
         {0, 0, 1, 3}},
        {"case-sensitive", base::dupIgnore, true, {"b", "a", "B"}, {"B", "a", "b"}, {0, 0, 0}},
        {"ascii before chinese",
         base::dupIgnore,
         false,
         {"资产", "Zz", "a"},
         {"a", "Zz", "资产"},
         {0, 0, 0}},
        // Chinese texts in GBK order: li (C0EE), wang (CDF5), zhang (D5C5).
        {"chinese",
         base::dupIgnore,
         false,
         {"张", "李", "王", "李"},
         {"李", "王", "张"},
         {0, 0, 1, 0}},
        {"prefixes",
         base::dupIgnore,
         false,
         {"ab", "a", "abc", "A"},
         {"a", "ab", "abc"},
         {0, 0, 2, 0}},
    };
    for (const auto& c : cases) {
        TStringList list;
        // The rules are set before the first Add because a duplicate is judged when it arrives.
        list.SetDuplicates(c.duplicates);
        list.SetCaseSensitive(c.caseSensitive);
        list.SetSorted(true);
        std::vector<int> indexes;
        for (const auto& s : c.added) indexes.push_back(list.Add(s));
        EXPECT_EQ(ItemsOf(list), c.expected) << c.name;
        EXPECT_EQ(indexes, c.indexes) << c.name;
    }
}

TEST(StringListSorted, DupErrorRefusesADuplicateAndKeepsTheList) {
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(base::dupError);
    list.Add("Code");
    try {
        // Differs from "Code" only in case, which makes it a duplicate while the list ignores
        // case.
        list.Add("CODE");
        ADD_FAILURE() << "no exception";
    } catch (const base::EStringListError& e) {
        EXPECT_EQ(e.Message(), "Duplicates not allowed");
    }
    EXPECT_EQ(ItemsOf(list), Strings{"Code"});
    // The error also comes out of calls that add strings internally, here at the second "a".
    EXPECT_THROW(list.SetCommaText("a,b,a"), base::EStringListError);

    // An unsorted list takes any string.
    TStringList unsorted;
    unsorted.SetDuplicates(base::dupError);
    unsorted.Add("a");
    EXPECT_EQ(unsorted.Add("a"), 1);
}

TEST(StringListSorted, FindIndexOfAndTheCallsThatWouldBreakTheOrder) {
    TStringList list = ListOf({"pear", "Apple", "fig"});
    // The object must move with its string, from index 3 before sorting to index 2 after it.
    list.AddObject("kiwi", 7);
    list.SetSorted(true);
    EXPECT_EQ(ItemsOf(list), (Strings{"Apple", "fig", "kiwi", "pear"}));
    EXPECT_EQ(list.Objects(2), 7);

    int index = -1;
    EXPECT_TRUE(list.Find("APPLE", index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(list.Find("grape", index));
    // On a miss Find gives the place where the string would go: "grape" belongs between "fig" at 1
    // and "kiwi" at 2. IndexOf gives -1 instead.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list.IndexOf("PEAR"), 3);
    EXPECT_EQ(list.IndexOf("plum"), -1);

    // These calls put a string at a place the caller picks, which could break the order, so a
    // sorted list refuses each of them.
    const std::function<void()> refused[] = {
        [&] { list.Insert(0, "z"); },
        [&] { list.SetStrings(0, "z"); },
        [&] { list.Exchange(0, 1); },
        [&] { list.Move(0, 1); },
    };
    for (const auto& call : refused) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const base::EStringListError& e) {
            EXPECT_EQ(e.Message(), "Operation not allowed on sorted list");
        }
    }
    list.SetCaseSensitive(true);  // re-sorts: upper case before lower case
    list.Add("Zebra");
    EXPECT_EQ(ItemsOf(list), (Strings{"Apple", "Zebra", "fig", "kiwi", "pear"}));
    // Once the list is no longer sorted, Insert works again and may put "z" in front.
    list.SetSorted(false);
    list.Insert(0, "z");
    EXPECT_EQ(list[0], "z");
}

TEST(StringList, IndexOutOfRangeNamesTheIndex) {
    TStringList list = ListOf({"a", "b"});
    // The list holds two strings, so 0 and 1 are valid. Where a call takes two indexes the message
    // must name the bad one: Exchange(0, 2) reports 2.
    struct Case {
        std::function<void()> call;
        int index;
    } cases[] = {
        {[&] { (void)list.Strings(-1); }, -1},
        {[&] { (void)list[2]; }, 2},
        {[&] { list.SetStrings(5, "x"); }, 5},
        {[&] { (void)list.Objects(2); }, 2},
        {[&] { list.SetObjects(-3, 1); }, -3},
        {[&] { list.Delete(2); }, 2},
        {[&] { list.Insert(3, "x"); }, 3},
        {[&] { list.Exchange(0, 2); }, 2},
        {[&] { list.Move(2, 0); }, 2},
        {[&] { (void)list.Names(4); }, 4},
        {[&] { (void)list.ValueFromIndex(-1); }, -1},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no exception for " << c.index;
        } catch (const base::EStringListError& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(c.index) + ")");
        }
    }
    // None of the refused calls may have changed the list.
    EXPECT_EQ(ItemsOf(list), (Strings{"a", "b"}));
    list.Insert(2, "c");  // at the end is in range
    EXPECT_EQ(ItemsOf(list), (Strings{"a", "b", "c"}));
}

TEST(StringList, NamesAndValues) {
    // The first '=' divides a line, so "k=a=b" has the name "k" and the value "a=b".
    TStringList list = ListOf({"Code=001", "name=张三", "Empty=", "NoValue", "k=a=b"});
    EXPECT_EQ(list.IndexOfName("CODE"), 0);
    EXPECT_EQ(list.IndexOfName("NoValue"), -1);  // a line without '=' has no name
    EXPECT_EQ(list.Values("NAME"), "张三");
    EXPECT_EQ(list.Values("k"), "a=b");
    EXPECT_EQ(list.Values("missing"), "");
    EXPECT_EQ(list.Names(1), "name");
    EXPECT_EQ(list.Names(3), "");
    // "Empty=" and "NoValue" both give an empty value; only the name tells them apart.
    EXPECT_EQ(list.ValueFromIndex(2), "");
    EXPECT_EQ(list.ValueFromIndex(3), "");
    EXPECT_EQ(list.ValueFromIndex(4), "a=b");

    list.SetValue("code", "002");  // in place, with the name as given
    list.SetValue("New", "x");
    list.SetValue("name", "");  // an empty value deletes the line
    // Setting an empty value for an unknown name adds no line. "Empty=" survives because it was
    // never set through SetValue.
    list.SetValue("absent", "");
    EXPECT_EQ(ItemsOf(list), (Strings{"code=002", "Empty=", "NoValue", "k=a=b", "New=x"}));

    TStringList sorted = ListOf({"b=2", "a=1"});
    sorted.SetSorted(true);
    // On a sorted list the changed or added line must still end up in its sorted place, so
    // "0=first" comes out in front.
    sorted.SetValue("b", "0");
    sorted.SetValue("0", "first");
    EXPECT_EQ(ItemsOf(sorted), (Strings{"0=first", "a=1", "b=0"}));
}

TEST(StringList, CaseSensitivityOfLookups) {
    TStringList list = ListOf({"Alpha", "资产"});
    EXPECT_EQ(list.IndexOf("ALPHA"), 0);
    EXPECT_EQ(list.IndexOf("资产"), 1);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("ALPHA"), -1);
    EXPECT_EQ(list.IndexOf("Alpha"), 0);
}

TEST(StringList, ObjectsTravelWithTheirStrings) {
    int marker = 0;
    TStringList list;
    list.AddObject("c", 3);
    // An object is a number to the list, so a pointer is cast on the way in and cast back below.
    list.AddObject("a", reinterpret_cast<TStringList::TObject>(&marker));
    list.AddObject("b", 2);
    list.Add("d");
    // Add without an object stores 0.
    EXPECT_EQ(list.Objects(3), 0);

    list.Exchange(0, 2);  // b a c d
    list.Move(3, 0);      // d b a c
    EXPECT_EQ(ItemsOf(list), (Strings{"d", "b", "a", "c"}));
    // By now the objects stand as 0, 2, the pointer and 3, each still beside its string.
    EXPECT_EQ(list.Objects(1), 2);
    EXPECT_EQ(reinterpret_cast<int*>(list.Objects(2)), &marker);

    list.Sort();
    EXPECT_EQ(ItemsOf(list), (Strings{"a", "b", "c", "d"}));
    EXPECT_EQ(list.Objects(2), 3);
    list.Delete(0);
    EXPECT_EQ(list.Objects(0), 2);
    list.SetObjects(0, 20);
    EXPECT_EQ(list.Objects(0), 20);
}

TEST(StringList, CustomSortByTheCallersOrder) {
    TStringList list = ListOf({"10", "9", "100", "9"});
    // Marks the first of the two equal "9" strings, so their order can be told after the sort.
    list.SetObjects(1, 1);
    // The callback gets the list and two indexes, and a negative result puts the first index in
    // front. For "10" and "100" it returns 90, so "100" comes first.
    list.CustomSort([](const TStringList& l, int a, int b) {
        return std::stoi(l[b]) - std::stoi(l[a]);  // numbers, largest first
    });
    EXPECT_EQ(ItemsOf(list), (Strings{"100", "10", "9", "9"}));
    EXPECT_EQ(list.Objects(2), 1);  // equal strings keep their order

    // Text order puts "100" before "9". Both "9" strings stay, since sorting an existing list does
    // not drop duplicates.
    list.SetSorted(true);
    list.CustomSort([](const TStringList&, int a, int b) { return b - a; });
    EXPECT_EQ(ItemsOf(list), (Strings{"10", "100", "9", "9"}));  // a sorted list stays as it is
}

TEST(StringList, AddStringsAndAssign) {
    TStringList source = ListOf({"b", "a"});
    source.SetObjects(0, 5);
    TStringList target = ListOf({"x"});
    target.AddStrings(source);
    EXPECT_EQ(ItemsOf(target), (Strings{"x", "b", "a"}));
    EXPECT_EQ(target.Objects(1), 5);
    // Adding a list to itself must stop at the three strings it began with and not follow its own
    // growth.
    target.AddStrings(target);
    EXPECT_EQ(target.Count(), 6);

    TStringList sorted;
    sorted.SetSorted(true);
    sorted.Add("old");
    // "old" goes, and the new strings pass through the target's own rules: they are sorted, and
    // "B" is dropped as a duplicate of "b".
    sorted.Assign(ListOf({"b", "a", "B"}));
    EXPECT_EQ(ItemsOf(sorted), (Strings{"a", "b"}));  // Sorted and dupIgnore stay
    EXPECT_TRUE(sorted.Sorted());
    // Clearing the target first would empty the source as well, so assigning a list to itself has
    // to keep both strings.
    sorted.Assign(sorted);
    EXPECT_EQ(sorted.Count(), 2);
}

class StringListFile : public testsupport::TempFolderTest {};

TEST_F(StringListFile, SavesAndLoadsGbkWithCrLf) {
    const std::string path = TempPath() + "/list.txt";
    ListOf({"编号=001", "name"}).SaveToFile(path);
    // Binary mode shows the CR LF pairs and GBK bytes exactly as saved.
    std::ifstream file(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(file), {});
    EXPECT_EQ(bytes, base::Utf8ToGbk("编号=001\r\nname\r\n"));

    // LF alone and no line end after the last line, so loading must accept more than SaveToFile
    // writes.
    std::ofstream(TempPath() + "/Unix.TXT", std::ios::binary) << base::Utf8ToGbk("工资\nb");
    TStringList loaded;
    loaded.LoadFromFile(TempPath() + "\\unix.txt");  // a Windows path, letter case as typed
    EXPECT_EQ(ItemsOf(loaded), (Strings{"工资", "b"}));

    EXPECT_THROW(loaded.LoadFromFile(TempPath() + "/missing.txt"), base::EInOutError);
    // Saving does not create missing parent folders.
    EXPECT_THROW(loaded.SaveToFile(TempPath() + "/no/such/folder/x.txt"), base::EInOutError);
    // The failed load must leave the earlier contents in place.
    EXPECT_EQ(ItemsOf(loaded), (Strings{"工资", "b"}));
}

}  // namespace
