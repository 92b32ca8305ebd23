/*
 * Checks the find dialog by driving it through its finder over small staff lists. A test registers
 * a handler for the modal form, and the handler types, clicks and finally closes the dialog while
 * Execute is running. A search that succeeds closes the dialog and raises OnFound with the data
 * set on the found row; one that fails leaves the dialog open. The tests also cover the remembered
 * search texts, searching through an event when there is no data set, and help.
 */
#include "common/controls/finder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/controls/formfind.h"
#include "platform/data/clientdataset.h"
#include "testsupport/tempfolder.h"
#include "testsupport/vcl/scripteddialogs.h"
#include "testsupport/vcl/pictures.h"

using common::TFinder;
using common::TFormFind;

namespace {

// Holds the same four rows twice, plain and padded with blanks, and a finder that starts on the
// plain list. Found rows are noted by their code.
class StaffList : public ::testing::Test {
protected:
    StaffList() : finder(nullptr) {
        Fill(staff, data::ftString, "");
        // As read from char(n) columns: the codes and names come padded with blanks.
        Fill(padded, data::ftFixedChar, "        ");
        finder.SetCaption("查找职员");
        finder.SetCodeFldName("ZYDM");
        finder.SetNameFldName("ZYXM");
        finder.SetDataSet(&staff);
        finder.OnFound = [this](vcl::TObject*) {
            // The code is read from the finder's current data set, not from staff, so the handler
            // also serves the padded list. Cutting at the first blank removes the padding; with no
            // blank, find returns npos and the whole code is kept.
            std::string code = finder.DataSet()->FieldByName("ZYDM").AsString();
            found.push_back(code.substr(0, code.find(' ')));
        };
    }
    // Eight blanks fill a four-character code up to the field size of 12. The row order matters:
    // two names begin with 张三, and the prefix search must stop at 0101, the earlier one.
    static void Fill(data::TClientDataSet& list, data::TFieldType type, const std::string& pad) {
        list.FieldDefs().Add("ZYDM", type, 12);
        list.FieldDefs().Add("ZYXM", type, 24);
        list.CreateDataSet();
        for (auto [code, name] : std::vector<std::pair<const char*, const char*>>{
                 {"0101", "张三"}, {"0102", "李四"}, {"AB", "王五"}, {"0201", "张三丰"}}) {
            list.Append();
            list.FieldByName("ZYDM").SetAsString(code + pad);
            list.FieldByName("ZYXM").SetAsString(name + pad);
            list.Post();
        }
        list.First();
    }
    // Runs the dialog: types into the code or name box, sets the prefix box, presses Find.
    bool Find(bool code, const std::string& text, bool prefix) {
        bool stayedOpen = false;
        // The handler only runs inside Execute below, so it may use the local variables by
        // reference. It has to end with the dialog closed, or Execute would not return.
        dialogs.OnModal("FormFind", [&](vcl::TCustomForm& form) {
            auto& find = static_cast<TFormFind&>(form);
            vcl::TComboBox* box = code ? find.ComboBoxDM : find.ComboBoxMC;
            box->SetFocus();
            box->SimulateTyping(text);
            find.CheckBoxMHCZ->SetChecked(prefix);
            find.BitBtnFind->Click();
            // A modal result still at mrNone after the click means that the search failed. Both
            // flags are read here because the form can only be examined while it is open.
            stayedOpen = find.ModalResult() == vcl::mrNone;
            resultShown = find.PanelResult->Visible();
            if (stayedOpen) find.BitBtnCancel->Click();
        });
        // Execute gives mrCancel after a successful search too, so its result cannot tell the two
        // apart and the flag is returned instead.
        EXPECT_EQ(finder.Execute(), vcl::mrCancel);
        return !stayedOpen;
    }
    testsupport::ScriptedDialogs dialogs;
    data::TClientDataSet staff;
    data::TClientDataSet padded;
    TFinder finder;
    std::vector<std::string> found;
    bool resultShown = false;
};

// The same searches over plain texts and over texts padded as char(n) columns give them:
// trailing blanks never count, neither in the field nor in the typed text.
TEST_F(StaffList, ExactAndPrefixSearchesByCodeOrName) {
    struct Case {
        const char* what;
        bool code;
        const char* text;
        bool prefix;
        const char* row;  // nullptr: not found
    };
    // An exact search compares the whole text without regard to case, so ab finds AB, while a
    // prefix search does regard case and a finds nothing. Trailing blanks in the typed text are
    // dropped but a leading one counts.
    const Case cases[] = {
        {"exact code", true, "0102", false, "0102"},
        {"exact ignores the case of letters", true, "ab", false, "AB"},
        {"a prefix needs the check box", true, "01", false, nullptr},
        {"prefix", true, "01", true, "0101"},
        {"prefix is case-sensitive", true, "a", true, nullptr},
        {"a typed trailing blank does not count", true, "0201 ", false, "0201"},
        {"a leading blank does", true, " 0201", false, nullptr},
        {"exact Chinese name", false, "张三丰", false, "0201"},
        {"Chinese prefix finds the first", false, "张三", true, "0101"},
        {"Chinese exact is whole", false, "张", false, nullptr},
    };
    for (data::TClientDataSet* list : {&staff, &padded}) {
        finder.SetDataSet(list);
        const std::string kind = list == &staff ? "plain: " : "padded: ";
        for (const Case& c : cases) {
            // Clearing the notes and going back to the first row keeps one search from depending
            // on where the last one stopped.
            found.clear();
            list->First();
            bool closed = Find(c.code, c.text, c.prefix);
            if (c.row) {
                EXPECT_TRUE(closed) << kind << c.what;
                EXPECT_EQ(found, (std::vector<std::string>{c.row})) << kind << c.what;
            } else {
                EXPECT_FALSE(closed) << kind << c.what;
                EXPECT_TRUE(resultShown) << kind << c.what;
                EXPECT_TRUE(found.empty()) << kind << c.what;
            }
            // The finder keeps the state of the check box after the dialog has closed, even when
            // the search failed.
            EXPECT_EQ(finder.PrefixSearch(), c.prefix);
        }
    }
}

TEST_F(StaffList, RecentTextsAreKeptTwelveAndOfferedSix) {
    // Failed searches keep the dialog open, and each adds its text.
    dialogs.OnModal("FormFind", [&](vcl::TCustomForm& form) {
        auto& find = static_cast<TFormFind&>(form);
        // No code in the list starts with 9, so all fourteen searches fail. That is two more than
        // are kept: the newest stands first, and 91 and 92 drop off the end, leaving 914 down to
        // 93.
        for (int i = 1; i <= 14; ++i) {
            find.ComboBoxDM->SetFocus();
            find.ComboBoxDM->SetText("9" + std::to_string(i));
            find.BitBtnFind->Click();
        }
        find.BitBtnCancel->Click();
    });
    finder.Execute();
    std::vector<std::string> codes;
    std::string list = finder.CodeList();
    // Splits the list at line feeds. A missing feed is taken as the end of the text, which makes
    // the next start exceed the size and ends the loop after the last entry has been added.
    for (std::size_t start = 0, feed; start <= list.size(); start = feed + 1) {
        feed = list.find('\n', start);
        if (feed == std::string::npos) feed = list.size();
        codes.push_back(list.substr(start, feed - start));
    }
    ASSERT_EQ(codes.size(), 12u);
    EXPECT_EQ(codes.front(), "914");
    EXPECT_EQ(codes.back(), "93");
    // Each code search also remembered the name box's empty text, once.
    EXPECT_EQ(finder.NameList(), "");

    // On the second opening the box offers only the six newest of the twelve kept texts, and the
    // Find button starts disabled. The finder's caption appears as the title of the group box.
    dialogs.OnModal("FormFind", [&](vcl::TCustomForm& form) {
        auto& find = static_cast<TFormFind&>(form);
        EXPECT_EQ(find.ComboBoxDM->Items().Count(), 6);
        EXPECT_EQ(find.ComboBoxDM->Items()[0], "914");
        EXPECT_TRUE(find.CodeMode());
        EXPECT_FALSE(find.BitBtnFind->Enabled());
        EXPECT_EQ(find.GroupBoxCZXX->Caption(), "查找职员");
        find.BitBtnCancel->Click();
    });
    finder.Execute();
}

TEST_F(StaffList, WithoutADataSetTheFormSearches) {
    finder.SetDataSet(nullptr);
    std::vector<std::string> asked;
    // The event receives the field name that belongs to the chosen box, here ZYXM for a name, and
    // answers through ok: true closes the dialog, false shows the not-found panel.
    finder.OnStartFind = [&](vcl::TObject*, const std::string& field, const std::string& value,
                             bool& ok) {
        asked.push_back(field + "=" + value);
        ok = value == "李四";
    };
    EXPECT_TRUE(Find(false, "李四", false));
    EXPECT_FALSE(Find(false, "赵六", false));
    EXPECT_TRUE(resultShown);
    EXPECT_EQ(asked, (std::vector<std::string>{"ZYXM=李四", "ZYXM=赵六"}));

    finder.OnStartFind = nullptr;
    EXPECT_FALSE(Find(true, "0101", false));  // nothing to search: the dialog stays open
    // The flag was true after the search before, so this also shows that a search with neither
    // data set nor event brings up no result panel.
    EXPECT_FALSE(resultShown);
}

TEST_F(StaffList, HelpShowsTheFindersTopic) {
    dialogs.OnModal("FormFind", [&](vcl::TCustomForm& form) {
        auto& find = static_cast<TFormFind&>(form);
        find.BitBtnHelp->Click();
        // The topic is changed while the dialog is open, and the next click already uses it;
        // without one, the default ZW_CZ is asked for.
        finder.SetHelpContext("Scribble10015");
        find.BitBtnHelp->Click();
        find.BitBtnCancel->Click();
    });
    // The requests are collected by the application object, which other tests share, so the new
    // ones are counted from the present size.
    std::size_t before = vcl::Application->HelpRequests().size();
    finder.Execute();
    const auto& requests = vcl::Application->HelpRequests();
    ASSERT_EQ(requests.size(), before + 2);
    EXPECT_EQ(requests[before].Topic, "ZW_CZ");
    EXPECT_EQ(requests[before + 1].Topic, "Scribble10015");
}

TEST_F(StaffList, APictureOfTheDialog) {
    dialogs.OnModal("FormFind", [&](vcl::TCustomForm& form) {
        auto& find = static_cast<TFormFind&>(form);
        // The result panel is shown by hand so that the picture includes it without a search
        // having to fail.
        find.PanelResult->Show();
        const testsupport::Picture picture = testsupport::GrabPicture(form, "controls_formfind.png");
        EXPECT_EQ(picture.Width, form.Width());
        EXPECT_EQ(picture.Height, form.Height());
        // The button is grabbed by itself and its inked pixels counted, since a font without the
        // Chinese characters could leave the caption blank while the picture keeps its size.
        EXPECT_GT(testsupport::GrabPicture(*find.BitBtnCancel).InkedPixels(), 20)
            << "the button's Chinese caption is drawn";
        find.BitBtnCancel->Click();
    });
    finder.Execute();
}

}  // namespace
