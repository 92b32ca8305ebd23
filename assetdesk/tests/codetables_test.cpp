#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "assetdesk/codes/formsyzk.h"
#include "assetdesk/shell/mainform.h"
#include "assetdesk/shell/session.h"
#include "assetdeskfixture.h"

namespace assetdesk::testing {
namespace {

using ::testing::ElementsAre;

// The code tables with the columns the windows write, and a card table that carries codes.
const char* CodeTables = R"(
create table FA_Syzk (gsdm char(12) not null default ' ', zkdm char(4) not null,
  zkmc char(24) not null, jtzj char(1) not null default '1', zdy char(1) not null default '1',
  constraint PK_FA_Syzk primary key clustered (gsdm, zkdm))
create table FA_Zjfs (gsdm char(12) not null default ' ', zjdm char(4) not null,
  zjfs char(24) not null, kmdm char(16) null, kmmc char(40) null,
  zdy char(1) not null default '1', constraint PK_FA_Zjfs primary key clustered (gsdm, zjdm))
create table FA_Kp (gsdm char(12) not null default ' ', gddm char(40) not null,
  lbdm char(40) null, zkdm char(4) null, zjfs char(24) null)
)";

class CodeTables : public AssetDeskFixture {
public:
    void SetUp() override {
        Sql(::assetdesk::testing::CodeTables);
        ScriptLogin(Admin);
        ASSERT_TRUE(app_->Start());
        app_->MainForm()->Show();
        dialogs_.ClearMessages();
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& message : dialogs_.Messages()) texts.push_back(message.Text);
        return texts;
    }
    // The company's rows of a table as "code name further-columns", in code order.
    std::vector<std::string> Rows(const std::string& table, const std::string& columns,
                                  const std::string& code) {
        std::vector<std::string> rows;
        const std::string count = Scalar("select count(*) from " + table);
        for (int i = 0; i < std::stoi(count); ++i)
            rows.push_back(Scalar("select rtrim(" + columns + ") from (select " + columns +
                                  ", row_number() over (order by " + code + ") n from " + table +
                                  ") t where n=" + std::to_string(i + 1)));
        return rows;
    }
};

TEST_F(CodeTables, UsageStatesOpenWithTheirSystemRowsAndGiveNextCodes) {
    Sql("insert into FA_Syzk values (' ', '1', '使用', '1', '0')");
    TFormSYZK form(nullptr);
    EXPECT_EQ(Scalar("select count(*) from FA_Syzk"), "7");
    EXPECT_EQ(Scalar("select jtzj from FA_Syzk where zkdm='1'"), "1");  // kept as it was
    EXPECT_EQ(Scalar("select jtzj+zdy+zkmc from FA_Syzk where zkdm='1003'"), "10经营性停用");
    EXPECT_EQ(form.NextChildCode("1"), "1005");
    EXPECT_EQ(form.NextChildCode("2"), "2001");
    EXPECT_EQ(form.NextChildCode(""), "4");
}

}  // namespace
}  // namespace assetdesk::testing
