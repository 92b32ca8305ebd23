/*
 * Checks that the options of an account set pass correctly between an ini file and the session,
 * and that names of function rights are found in a fixed catalogue. The option tests write raw
 * text under keys that start with the account set's name, then load into the session or save from
 * it and look at the other side. GszDbName must be set before loading or saving, since it chooses
 * the keys. The session is shared, so it is reset around the option tests.
 */
#include <gtest/gtest.h>

#include "assetdesk/session/functionrights.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sysoptions.h"
#include "platform/base/inifile.h"
#include "testsupport/tempfolder.h"

namespace assetdesk {
namespace {

// RAved.ini lies in the Windows folder of the test's own paths.
class SysOptions : public testsupport::TempFolderTest {
protected:
    SysOptions() { ResetSession(); }
    ~SysOptions() override { ResetSession(); }
    // The default tells an absent key from one stored with empty text.
    std::string Raw(const std::string& key) {
        return base::TIniFile(SysIniFile()).ReadString("OPTIONS", key, "<missing>");
    }
};

TEST_F(SysOptions, FlagsReadTrueInAnyCaseAndEverythingElseAsFalse) {
    struct Case {
        const char* text;
        bool before;
        bool after;
    };
    // A present text starts with the opposite flag, so a call that leaves the flag alone would
    // fail; a missing key must keep either value.
    const Case cases[] = {{"true", false, true}, {"TRUE", false, true},  {"True", false, true},
                          {"1", true, false},    {"yes", true, false},   {"", true, false},
                          {nullptr, true, true}, {nullptr, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "<missing>");
        base::TIniFile file(SysIniFile());
        file.EraseSection("OPTIONS");
        if (c.text) file.WriteString("OPTIONS", "zw0001.FblFBD", c.text);
        bool flag = c.before;
        EXPECT_EQ(ReadSysIniBool("OPTIONS", "zw0001.FblFBD", flag), c.after);
        EXPECT_EQ(flag, c.after);
    }
}

TEST_F(SysOptions, EachAccountSetKeepsItsOwnOptions) {
    WriteSysIniString("OPTIONS", "zw0001.FblFBD", "true");
    WriteSysIniString("OPTIONS", "zw0001.GblGDDMLX", "LBXX");
    WriteSysIniString("OPTIONS", "zw0001.GblAutoSaveGridFormat", "False");
    // Present but empty: loading gives ZD, not an empty kind, and the next save writes ZD out.
    WriteSysIniString("OPTIONS", "zw0002.GblGDDMLX", "");

    Session().GszDbName = "zw0001";
    LoadSysOptions();
    EXPECT_TRUE(Session().FblFBD);
    EXPECT_EQ(Session().GszAssetCodeKind, "LB");  // cut to two characters
    EXPECT_FALSE(Session().GblAutoSaveGridFormat);

    // FblFBD is still true from zw0001, and zw0002 has no such key to replace it.
    ResetSession();
    Session().GszDbName = "zw0002";
    LoadSysOptions();
    EXPECT_FALSE(Session().FblFBD);
    EXPECT_EQ(Session().GszAssetCodeKind, "ZD");
    EXPECT_TRUE(Session().GblAutoSaveGridFormat);

    Session().GblSound = true;
    SaveSysOptions();
    EXPECT_EQ(Raw("zw0002.GblSound"), "True");
    EXPECT_EQ(Raw("zw0002.GblGDDMLX"), "ZD");
    EXPECT_EQ(Raw("zw0001.GblSound"), "<missing>");
    EXPECT_EQ(Raw("zw0001.FblFBD"), "true");
}

TEST(FunctionRights, TheCatalogueMatchesNamesExactly) {
    struct Case {
        const char* name;
        int index;
    };
    // 薄 and 簿 look alike, yet just the first is in the catalogue (43); a trailing space or a
    // missing prefix also gives -1.
    const Case cases[] = {
        {"(固资)卡片项目_定义", 0},    {"(固资)卡片项目_查阅", 1},
        {"(固资)卡片样式_查阅", 21},   {"(固资)原始资产卡片_录入", 38},
        {"(固资)卡片登记薄_编辑", 43}, {"(固资)卡片登记簿_编辑", -1},
        {"(固资)邮件箱", 86},          {"(固资)卡片项目_查阅 ", -1},
        {"卡片项目_查阅", -1},         {"", -1},
        {"(固资)固定资产使用部门构成一览表", 88}, {"(固资)固定资产类别汇总统计表", 92},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FunctionRightIndex(c.name), c.index);
    }
    int named = 0;
    for (int i = 0; i < FunctionRightCount; ++i) named += !FunctionRightName(i).empty();
    EXPECT_EQ(named, FunctionRightCount - 16 - 1);  // 22 to 37 and 87 have no name
}

}  // namespace
}  // namespace assetdesk
