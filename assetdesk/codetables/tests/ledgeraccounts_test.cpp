// The ledger's accounts looked up within the company.

#include "assetdesk/codetables/ledgeraccounts.h"

#include <gmock/gmock.h>

#include "fa_fixture.h"

namespace assetdesk::testing {
namespace {

// Looks up ledger accounts by company and code, and expects a trimmed name when the account exists
// and no value when it does not.
class LedgerAccountsTest : public FaDatabaseTest {};

TEST_F(LedgerAccountsTest, AnAccountOfTheCompanyWithItsName) {
    // The delete names no company, so both codes are cleared everywhere before they are seeded.
    Sql("delete GL_Kmxx where kmdm in ('1501', '9901')\n"
        "insert into GL_Kmxx (gsdm, kmdm, kmmc, kmmx, syzt) values (' ', '1501', ' 固定资产 ', "
        "'1', '1')\n"
        "insert into GL_Kmxx (gsdm, kmdm, kmmc, kmmx, syzt) values ('001', '9901', '他公司', "
        "'1', '1')");
    // An absent account is nullopt, which a caller can tell from an account with an empty name.
    struct Case {
        const char* gsdm;
        const char* kmdm;
        std::optional<std::string> name;
    } cases[] = {{" ", "1501", "固定资产"},
                 {" ", "9901", std::nullopt},
                 {"001", "9901", "他公司"},
                 {" ", "1501' or '1'='1", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(CompanyAccountName(*db_, c.gsdm, c.kmdm), c.name) << c.gsdm << c.kmdm;
}

}  // namespace
}  // namespace assetdesk::testing
