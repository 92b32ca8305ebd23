/*
 * Checks a file search against a small tree of files made on disk for each test, and a folder
 * chooser against scripted dialogs. The search tests set folder, filter and attributes, call
 * Execute, then compare the result list, counters and callback order. Sizes and names in the tree
 * are picked so that a wrong filter, order or total shows up in the numbers. The chooser tests
 * queue a handler first, because it runs inside Execute in place of a user.
 */
#include "common/controls/findfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/controls/browseforshellfolder.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "testsupport/tempfolder.h"
#include "testsupport/vcl/scripteddialogs.h"

using namespace common;

namespace {

// root/  abc.txt(3) abcd.txt(4) A.TXT(1) .hidden(2) sub/  zz/
// root/sub/  b.txt(5) deep/  root/sub/deep/ c.txt(6)   root/zz/ d.dat(7)
class FileTree : public testsupport::TempFolderTest {
protected:
    FileTree() {
        root = TempPath() + "/old";
        // The empty string creates root itself. The files below need their folders in place, since
        // an ofstream doesn't create directories.
        for (const char* dir : {"", "/sub", "/sub/deep", "/zz"})
            std::filesystem::create_directories(root + dir);
        Touch("/abc.txt", 3);
        Touch("/abcd.txt", 4);
        Touch("/A.TXT", 1);
        Touch("/.hidden", 2);
        Touch("/sub/b.txt", 5);
        Touch("/sub/deep/c.txt", 6);
        Touch("/zz/d.dat", 7);
    }
    void Touch(const std::string& name, int size) {
        // The temporary stream is closed at the end of this statement, so the full size is on disk
        // before a search reads it.
        std::ofstream(root + name) << std::string(size, 'x');
    }
    // Cuts the root prefix off each result by length, which relies on the search returning paths
    // that begin with the directory it was given.
    std::vector<std::string> Found(const TFindFile& find) {
        std::vector<std::string> names;
        for (int i = 0; i < find.Files().Count(); ++i)
            names.push_back(find.Files()[i].substr(root.size()));
        return names;
    }
    std::string root;
};

TEST(FindFileFilter, PatternsMatchAsTheWindowsSearchDid) {
    struct Case {
        const char* name;
        const char* filter;
        bool match;
    };
    // "*.*" also accepts a name without a dot, "?" stands for exactly one character (so neither
    // "ac" nor "abcd" fits "a?c"), and case is ignored.
    const Case cases[] = {
        {"abc.txt", "*.*", true},       {"README", "*.*", true},      {"abc.txt", "a?c.txt", true},
        {"abcd.txt", "a?c.txt", false}, {"ac.txt", "a?c.txt", false}, {"ABC.TXT", "*.txt", true},
        {"abc.txt", "*.dat", false},    {"abc.txt", "ABC.TXT", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFindFile::MatchesFilter(c.name, c.filter), c.match) << c.name << " " << c.filter;
}

TEST_F(FileTree, OneFolderWithTheDefaultAttributes) {
    TFindFile find(nullptr);
    find.SetDirectory(root);
    std::vector<std::string> events;
    find.OnFindBegin = [&](vcl::TObject*) { events.push_back("begin"); };
    find.OnFindEnd = [&](vcl::TObject*) { events.push_back("end"); };
    find.OnFindNewPath = [&](vcl::TObject*, const std::string& path, bool&) {
        // The path arrives with a trailing slash, so the root folder itself is recorded as "/".
        events.push_back(path.substr(root.size()));
    };
    find.Execute();
    // Names come in byte order: '.' before 'A' before 'a', and "abc.txt" before "abcd.txt" because
    // '.' sorts below 'd'.
    EXPECT_EQ(Found(find),
              (std::vector<std::string>{"/.hidden", "/A.TXT", "/abc.txt", "/abcd.txt"}));
    EXPECT_EQ(find.FileCount(), 4);
    EXPECT_EQ(find.DirCount(), 0);
    // 2 + 1 + 3 + 4 bytes; the files in sub and zz don't count.
    EXPECT_EQ(find.TotalSize(), 10);
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "/", "end"}));

    // This set replaces the default one: folders are now listed and .hidden drops out. The second
    // Execute also starts from an empty list.
    find.SetAttributes({ffDirectory});
    find.Execute();
    EXPECT_EQ(Found(find),
              (std::vector<std::string>{"/A.TXT", "/abc.txt", "/abcd.txt", "/sub", "/zz"}));
    EXPECT_EQ(find.DirCount(), 2);
}

TEST_F(FileTree, SubFoldersAreSearchedBreadthFirst) {
    TFindFile find(nullptr);
    find.SetDirectory(root);
    find.SetFilter("*.txt");
    find.SetIncludeSubDir(true);
    std::vector<std::string> paths;
    find.OnFindNewPath = [&](vcl::TObject*, const std::string& path, bool&) {
        paths.push_back(path.substr(root.size()));
    };
    find.Execute();
    // /zz/ comes before /sub/deep/ because a whole level is finished before the next. The filter
    // applies to files, so "sub" is entered although it doesn't match "*.txt".
    EXPECT_EQ(paths, (std::vector<std::string>{"/", "/sub/", "/zz/", "/sub/deep/"}));
    EXPECT_EQ(Found(find), (std::vector<std::string>{"/A.TXT", "/abc.txt", "/abcd.txt",
                                                     "/sub/b.txt", "/sub/deep/c.txt"}));
    EXPECT_EQ(find.DirCount(), 0);  // folders are searched, not listed

    find.SetFilter("a?c.txt");
    find.Execute();
    EXPECT_EQ(Found(find), (std::vector<std::string>{"/abc.txt"}));
}

TEST_F(FileTree, AbortStopsTheSearch) {
    TFindFile find(nullptr);
    find.SetDirectory(root);
    find.SetIncludeSubDir(true);
    find.OnFind = [&](vcl::TObject*, const std::string& name, bool& abort) {
        // The file that sets abort is still counted, which makes three.
        abort = name.find("abc.txt") != std::string::npos;
    };
    find.Execute();
    EXPECT_EQ(find.FileCount(), 3);  // .hidden, A.TXT, abc.txt
    // Removed so that the next run is stopped by the folder callback alone; the earlier abort
    // doesn't carry over.
    find.OnFind = nullptr;
    find.OnFindNewPath = [&](vcl::TObject*, const std::string& path, bool& abort) {
        abort = path.find("/sub/") != std::string::npos;
    };
    find.Execute();
    EXPECT_EQ(find.FileCount(), 4);
}

TEST_F(FileTree, NothingToSearch) {
    TFindFile find(nullptr);
    int events = 0;
    // One counter serves both events, so 2 means that begin and end are raised even with no
    // directory set.
    find.OnFindBegin = find.OnFindEnd = [&](vcl::TObject*) { ++events; };
    find.Execute();
    EXPECT_EQ(events, 2);
    EXPECT_EQ(find.Files().Count(), 0);
    find.SetDirectory(root + "/missing");
    find.Execute();
    EXPECT_EQ(find.Files().Count(), 0);
}

TEST(BrowseForShellFolder, TheChosenFolderAndItsName) {
    testsupport::ScriptedDialogs dialogs;
    vcl::TForm form(nullptr);
    TBrowseForShellFolder browse(&form);
    browse.SetTitle("选择服务器");
    browse.SetRoot(bl_NETWORK);
    std::string startedIn;
    dialogs.OnDialog([&](vcl::TCommonDialog& d) {
        auto& folder = static_cast<vcl::TFolderDialog&>(d);
        // Read before the handler changes it, to capture the folder in which the dialog opened.
        startedIn = folder.Directory();
        EXPECT_EQ(folder.Title(), "选择服务器");
        folder.SetDirectory("/mnt/server1");
        return true;
    });
    EXPECT_TRUE(browse.Execute());
    EXPECT_EQ(startedIn, browse.RootFolder());
    EXPECT_EQ(browse.FolderName(), "/mnt/server1");
    EXPECT_EQ(browse.DisplayName(), "server1");

    browse.SetFlags({bf_BrowseForComputer});
    dialogs.OnDialog([](vcl::TCommonDialog& d) {
        static_cast<vcl::TFolderDialog&>(d).SetDirectory("/mnt/acct01");
        return true;
    });
    EXPECT_TRUE(browse.Execute());
    // When browsing for a computer the choice is reported through DisplayName, and FolderName is
    // left empty.
    EXPECT_EQ(browse.FolderName(), "");
    EXPECT_EQ(browse.DisplayName(), "acct01");

    // Returning false cancels the dialog; the name from the previous choice must survive.
    dialogs.OnDialog([](vcl::TCommonDialog&) { return false; });
    EXPECT_FALSE(browse.Execute());
    EXPECT_EQ(browse.DisplayName(), "acct01");

    browse.SetRoot(bl_CUSTOM);
    browse.SetCustomRoot("/srv");
    EXPECT_EQ(browse.RootFolder(), "/srv");
    browse.SetRoot(bl_DRIVES);
    // The custom root is still set here but counts only under bl_CUSTOM.
    EXPECT_EQ(browse.RootFolder(), "/");
}

TEST(BrowseForShellFolder, AnOwnerThatIsNoFormIsAnError) {
    vcl::TForm form(nullptr);
    auto* edit = new vcl::TEdit(&form);
    // Construction accepts the wrong owner; the error comes from Execute.
    TBrowseForShellFolder browse(edit);
    EXPECT_THROW(browse.Execute(), base::EInvalidOperation);
}

}  // namespace
