#include <gtest/gtest.h>

#include <string>

#include "common/desk/mainwindow.h"

namespace {

TEST(MenuFunctionName, DropsTheAccessKeyAsTheFunctionTreeNamesTheCommand) {
    const struct {
        const char* caption;
        const char* name;
    } cases[] = {
        {"卡片增加(&Z)", "卡片增加"},
        {"工资项目设置(&X)", "工资项目设置"},
        // The key in brackets stands inside the caption too.
        {"凭证(&P)处理", "凭证处理"},
        // Not one letter in brackets: only the key's mark goes.
        {"打开(&AB)", "打开(AB)"},
        {"&File", "File"},
        {"关于", "关于"},
    };
    for (const auto& c : cases) EXPECT_EQ(common::MenuFunctionName(c.caption), c.name) << c.caption;
}

}  // namespace
