#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acctserver/faquery.h"
#include "acctserver/serversettings.h"
#include "assetdesk/cards/assetchanges.h"
#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cards/providercarddatabase.h"
#include "assetdesk/cards/tests/fa_fixture.h"
#include "platform/base/passwordhash.h"
#include "platform/bde/session.h"
#include "platform/bde/sqltext.h"
#include "platform/sqlserver/server.h"
#include "testsupport/accountset/tempassetpayrollset.h"
#include "testsupport/tempfolder.h"

namespace {

using namespace assetdesk;
using assetdesk::testing::TFailingDatabase;

// The fixed-asset module of the application server in-process, logged in to an account set
// with fixed assets; the client reaches it as it would over its connection.
class ProviderDatabaseTest : public testsupport::TempFolderTest {
protected:
    struct InProcess : data::TCustomRemoteServer {
        explicit InProcess(data::IAppServer& module) : module(module) {}
        data::IAppServer& GetAppServer() override { return module; }
        data::IAppServer& module;
    };

    void SetUp() override {
        set_ = std::make_unique<testsupport::TempAssetPayrollSet>();
        bde::TSession::SetLocalDataFolder(set_->DataFolder().string());
        acctserver::SetServerSettings(
            {".", "sa", testsupport::TempAccountSet::SaPassword, "reporter", "report-secret"});
        Sql("insert into GL_Czy (ID, name, grpScript, password, type, groupID, syzt, KzQx) "
            "values (2, '司马欧阳明', '', " +
                bde::QuotedStr(base::HashOperatorPassword("pass")) + ", '1', 0, '0', ' ')",
            "zw0001");
        Sql("insert into FA_Kp (gsdm, kpbh, gddm, lbdm, lbmc, gdmc, zjff, yz, ljzj, jcz, jczl, "
            "lrr, lrrq, bzpz, ysh) values (' ', 1, '0101004', '01', '房屋', '办公楼', 2, 10000, "
            "4000, 400, 0.04, '张三', '20030101', '0', '1')\n"
            "insert into FA_Bdd (gsdm, bddbh, gddm, bdlx, bdqnr, bdhnr, bmyy, bdrq, jsr, bzpz, "
            "ysh) values (' ', 1, '0101004', '2', '10000', '0', '出售', '20030515', '经手人', '0', "
            "'0')",
            "zw0001");
        module_ = std::make_unique<acctserver::TFAQuery>();
        ASSERT_TRUE(module_->NewLogin("zw0001"));
        ASSERT_TRUE(module_->CheckOperator("司马欧阳明", "pass"));
        remote_ = std::make_unique<InProcess>(*module_);
        session_.GszBusinessDate = "20030515";
        session_.GszAssetCodeLength = "3";
        session_.OperatorName = "司马欧阳明";
    }
    void TearDown() override {
        remote_.reset();
        module_.reset();
        set_.reset();
    }

    void Sql(const std::string& batch, const std::string& database) {
        auto sa = set_->Session(database);
        sqlserver::BatchResult r = sa->Execute(batch);
        ASSERT_FALSE(r.Failed()) << sqlserver::IsqlText(r);
    }
    TCardContext Context(ICardDatabase& db) {
        return {db, session_, [this](const TCardMessage& m) { shown_.push_back(m.text); }};
    }

    std::unique_ptr<testsupport::TempAssetPayrollSet> set_;
    std::unique_ptr<acctserver::TFAQuery> module_;
    std::unique_ptr<InProcess> remote_;
    TCardSession session_;
    std::vector<std::string> shown_;
};

TEST_F(ProviderDatabaseTest, LookupsAndAuditThroughTheProviders) {
    TProviderCardDatabase lookups(*remote_);
    std::string code;
    EXPECT_TRUE(TCardLookups(Context(lookups)).NextAssetCode("0101", code));
    EXPECT_EQ(code, "0101005");
    EXPECT_EQ(TCardLookups(Context(lookups)).MaxChangeNumber(), 1);

    TProviderCardDatabase dosk(*remote_, "ProviderTempBrel", "ProviderDynamicDosk");
    TChangeRecord removal{1, "0101004", '2', "10000", "0", "出售", "20030515", "经手人"};
    EXPECT_TRUE(TAssetChanges(Context(dosk)).AuditAssetChange(removal));
    EXPECT_TRUE(shown_.empty());
    TQueryRows card = lookups.Select("select yzx, zxr from FA_KP where gddm='0101004'");
    EXPECT_EQ(card.Value(0, "yzx").AsString(), "1");
    EXPECT_EQ(card.Value(0, "zxr").AsString(), "司马欧阳明");
    TQueryRows rows = lookups.Select("select bdlx, bdqnr, sxr from FA_BDD order by bddbh");
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.Value(1, "bdqnr").AsString().substr(0, 7), "4000.00");
}

// The transaction spans the two providers: a failed card update takes the audit mark and the
// system row back.
TEST_F(ProviderDatabaseTest, FailedAuditRollsBackAcrossProviders) {
    TProviderCardDatabase dosk(*remote_, "ProviderTempBrel", "ProviderDynamicDosk");
    TFailingDatabase failing(dosk, "update FA_KP");
    TChangeRecord removal{1, "0101004", '2', "10000", "0", "出售", "20030515", "经手人"};
    EXPECT_FALSE(TAssetChanges(Context(failing)).AuditAssetChange(removal));
    EXPECT_EQ(shown_, std::vector<std::string>{NoDatabaseText});
    TQueryRows rows = dosk.Select("select ysh from FA_BDD");
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.Value(0, "ysh").AsString(), "0");
}

TEST_F(ProviderDatabaseTest, ProviderFailuresAreDatabaseErrors) {
    TProviderCardDatabase db(*remote_);
    EXPECT_THROW(db.Select("select nothing from NoSuchTable"), base::EDatabaseError);
    EXPECT_THROW(db.Execute("update NoSuchTable set a=1"), base::EDatabaseError);
    EXPECT_FALSE(TCardLookups(Context(db)).AssetCodeExists("0101004 ' or 1=1 --"));
}

}  // namespace
