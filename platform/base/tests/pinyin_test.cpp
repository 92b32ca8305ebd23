#include "platform/base/pinyin.h"

#include <gtest/gtest.h>

namespace {

TEST(PinyinInitials, ByTheOrderOfGB2312) {
    struct Case {
        const char* name;
        const char* initials;
    };
    const Case cases[] = {
        {"张三ab1", "ZSAB1"},
        {"（中）", "Z"},        // full-width brackets add nothing
        {"A3型车床", "A3XCC"},  // letters, digits and characters mixed
        {"x-2y 台", "X2YT"},    // lower case, a dash and a blank
        {"°C", "C"},            // a symbol below 啊
        {"啊", "A"},            // the first character of the first block
        {"座", "Z"},            // the last first-level character, after 匝
        {"尔", "E"},            // the block of E holds one reading
        // Polyphonic characters take the initial of their place in the order.
        {"重庆", "ZQ"},  // 重 chong/zhong
        {"银行", "YX"},  // 行 hang/xing
        {"长城", "CC"},  // 长 chang/zhang
        {"单价", "DJ"},  // 单 dan/shan
        {"乐器", "LQ"},  // 乐 le/yue
        // Outside the first level of GB2312: the second level and GBK's additions after it
        // give Z, a character GBK lacks gives nothing.
        {"亍", "Z"},
        {"镕基", "ZJ"},
        {"\xF0\xA0\x80\x80"
         "a",
         "A"},  // U+20000
        {"\xF0\x9F\x98\x80"
         "b",
         "B"},  // an emoji
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(base::PinyinInitials(c.name), c.initials) << c.name;
}

}  // namespace
