#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "acctserver/faquery.h"
#include "acctserver/rmgzserver5.h"
#include "platform/data/clientdataset.h"
#include "serverfixture.h"

namespace acctserver::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using LoopbackTest = LoopbackFixture;

TEST_F(LoopbackTest, AClientDataSetLoadedFromASelectProviderIsEditedAndAppliedBack) {
    auto connection = Connect(FAQueryProgId);
    auto& server = connection->AppServer();
    ASSERT_TRUE(server.CallMethod("NewLogin", {"", "TavoSys", "", ""}).AsBoolean());
    std::vector<data::Variant> none;
    EXPECT_EQ(data::VariantToPacket(server.CallMethod("GetAccountSets", none)).Rows.size(), 2u);

    ASSERT_TRUE(server.CallMethod("NewLogin", {"", "zw0001", "", ""}).AsBoolean());
    data::TClientDataSet cds;
    cds.SetRemoteServer(connection.get());
    cds.SetProviderName("ProviderStaticDosk");
    try {
        cds.DataRequest("select * from FA_LB");
        ADD_FAILURE() << "answered before an operator logged in";
    } catch (const multitier::ERemoteError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("refused before login"));
    }
    EXPECT_FALSE(server.CallMethod("CheckOperator", {Zhang.Name, "guess"}).AsBoolean());
    ASSERT_TRUE(server.CallMethod("CheckOperator", {Zhang.Name, Zhang.Password}).AsBoolean());

    cds.SetData(cds.DataRequest("select * from FA_LB order by lbdm"));
    ASSERT_EQ(cds.RecordCount(), 2);
    cds.First();
    cds.Edit();
    cds.FieldByName("lbmc").SetAsString("房屋及建筑物");
    cds.Post();
    cds.Next();
    cds.Delete();
    cds.Append();
    cds.FieldByName("lbdm").SetAsString("03");
    cds.FieldByName("lbmc").SetAsString("运输'工具");
    cds.FieldByName("je").SetAsCurrency(base::Currency::FromRaw(123456));
    cds.Post();
    EXPECT_EQ(cds.ApplyUpdates(0), 0);
    EXPECT_EQ(cds.ChangeCount(), 0);

    EXPECT_THAT(Rows("zw0001", "select lbdm, lbmc, je from FA_LB order by lbdm"),
                ElementsAre("01|房屋及建筑物|100", "03|运输'工具|12.3456"));

    // A row that changed in the database meanwhile is not overwritten.
    cds.SetData(cds.DataRequest("select * from FA_LB where lbdm = '01'"));
    Sql("zw0001", "update FA_LB set je = 1 where lbdm = '01'");
    cds.Edit();
    cds.FieldByName("lbmc").SetAsString("changed");
    cds.Post();
    int refused = 0;
    cds.OnReconcileError = [&](data::TClientDataSet*, data::EReconcileError&, data::TUpdateKind,
                               data::TReconcileAction& action) {
        ++refused;
        action = data::raCancel;
    };
    EXPECT_EQ(cds.ApplyUpdates(-1), 1);
    EXPECT_EQ(refused, 1);
    EXPECT_THAT(Rows("zw0001", "select lbmc from FA_LB where lbdm = '01'"),
                ElementsAre("房屋及建筑物"));
}

TEST_F(LoopbackTest, RefusalsAreLoggedWithoutThePassword) {
    auto connection = Connect(RMGZServer5ProgId);
    auto& server = connection->AppServer();
    ASSERT_TRUE(server.CallMethod("NewLogin", {"", "zw0002", "", ""}).AsBoolean());
    EXPECT_FALSE(server.CallMethod("CheckOperator", {Wang.Name, "not-this-one"}).AsBoolean());
    EXPECT_THROW(server.AS_DataRequest("ProviderStaticGart", "select * from GL_CZY"),
                 multitier::ERemoteError);

    std::lock_guard lock(logLock_);
    ASSERT_GE(log_.size(), 2u);
    bool operatorLine = false;
    for (const std::string& line : log_) {
        EXPECT_THAT(line, ::testing::Not(HasSubstr("not-this-one")));
        operatorLine = operatorLine || line.find("Wang") != std::string::npos;
    }
    EXPECT_TRUE(operatorLine);
}

}  // namespace
}  // namespace acctserver::testing
