#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "acctserver/bgmidserver.h"
#include "acctserver/loginguard.h"
#include "acctserver/registration.h"
#include "acctserver/reportlink.h"
#include "acctserver/serversettings.h"
#include "platform/base/strutils.h"
#include "platform/bde/session.h"
#include "platform/multitier/socketconnection.h"
#include "platform/multitier/socketserver.h"
#include "serverfixture.h"
#include "setkeeper/accountsets/bgsetcreation.h"
#include "testsupport/accountset/tempaccountset.h"

namespace acctserver::testing {
namespace {

using ::testing::HasSubstr;

constexpr const char* Admin = "系统管理员";

// Posted balances of 2001 and 2002: account 101 opens with 1000 debit and moves
// (debit/credit) 100/40 in January, 200/50 in February, 300/60 in March, 11/0 in November,
// 12/0 in December, 21/0 and 22/0 in January and February of 2002; account 201 opens with 500
// credit and moves 30/80 in January. The account group G1 holds both. Department D01 under 101
// opens with 10 and moves 5/2 and 7/1 in January and February; its cross with project P01
// opens with 4 and moves 3/1 in January.
//
// Two reports of the test's own beside the presets: 90 "测试表" whose items run from a number
// through references, a call and cycles to faults, 91 "辅助表" that 90 and the factors point
// into. The fixed indicator G01 holds 80 in November and 30 in February of 2001.
constexpr const char* Balances = R"(
DELETE FROM GL_Kmye
DELETE FROM GL_Fzye
INSERT INTO GL_Kmye (kjnd, kmdm, gsdm, kmncj, kmjf1, kmdf1, kmjf2, kmdf2, kmjf3, kmdf3, kmjf11, kmjf12)
  VALUES ('2001', '101', '0001', 1000, 100, 40, 200, 50, 300, 60, 11, 12)
INSERT INTO GL_Kmye (kjnd, kmdm, gsdm, kmncd, kmjf1, kmdf1) VALUES ('2001', '201', '0001', 500, 30, 80)
INSERT INTO GL_Kmye (kjnd, kmdm, gsdm, kmjf1, kmjf2) VALUES ('2002', '101', '0001', 21, 22)
INSERT INTO BG_Kmlxnr (Gsdm, Lxdm, kmdm) VALUES ('_', 'G1', '101')
INSERT INTO BG_Kmlxnr (Gsdm, Lxdm, kmdm) VALUES ('_', 'G1', '201')
INSERT INTO GL_Fzye (kjnd, kmdm, fzdm1, fzdm2, gsdm, ncj, yj1, yd1, yj2, yd2)
  VALUES ('2001', '101', 'D01', '', '0001', 10, 5, 2, 7, 1)
INSERT INTO GL_Fzye (kjnd, kmdm, fzdm1, fzdm2, gsdm, ncj, yj1, yd1)
  VALUES ('2001', '101', 'D01', 'P01', '0001', 4, 3, 1)
INSERT INTO BG_BB (Gsdm, Bbbh, Bbmc) VALUES ('_', 90, '测试表')
INSERT INTO BG_BB (Gsdm, Bbbh, Bbmc) VALUES ('_', 91, '辅助表')
INSERT INTO BG_Bbxm (Gsdm, Bbbh, Xmxh, Xmbh, Xmmc, Formula) VALUES ('_', 90, 1, 1, '基数', '100')
INSERT INTO BG_Bbxm (Gsdm, Bbbh, Xmxh, Xmbh, Xmmc, Formula) VALUES ('_', 90, 2, 2, '两倍', '[1]*2')
INSERT INTO BG_Bbxm (Gsdm, Bbbh, Xmxh, Xmbh, Xmmc, Formula) VALUES ('_', 90, 3, 3, '合计', '[2]+[1]')
INSERT INTO BG_Bbxm (Gsdm, Bbbh, Xmxh, Xmbh, Xmmc, Formula) VALUES ('_', 90, 4, 4, '借方', 'KM(''JF'',''101'')')
INSERT INTO BG_Bbxm (Gsdm, Bbbh, Xmxh, Xmbh, Xmmc, Formula) VALUES ('_', 90, 5, 5, '差额', '[4]-[91．1]')
INSERT INTO BG_Bbxm (Gsdm, Bbbh, Xmxh, Xmbh, Xmmc, Formula) VALUES ('_', 90, 6, 6, '环甲', '[7]')
INSERT INTO BG_Bbxm (Gsdm, Bbbh, Xmxh, Xmbh, Xmmc, Formula) VALUES ('_', 90, 7, 7, '环乙', '[6]+[8]')
INSERT INTO BG_Bbxm (Gsdm, Bbbh, Xmxh, Xmbh, Xmmc, Formula) VALUES ('_', 90, 8, 8, '环丙', '[7]')
INSERT INTO BG_Bbxm (Gsdm, Bbbh, Xmxh, Xmbh, Xmmc, Formula) VALUES ('_', 90, 9, 9, '自指', '[90．1]+1')
INSERT INTO BG_Bbxm (Gsdm, Bbbh, Xmxh, Xmbh, Xmmc, Formula) VALUES ('_', 90, 10, 10, '除零', '1/0')
INSERT INTO BG_Bbxm (Gsdm, Bbbh, Xmxh, Xmbh, Xmmc, Formula) VALUES ('_', 91, 1, 1, '半数', 'KM(''JF'',''101'')/2+1')
INSERT INTO BG_Bbxm (Gsdm, Bbbh, Xmxh, Xmbh, Xmmc, Formula) VALUES ('_', 91, 2, 2, '加五', '[1]+5')
INSERT INTO BG_Bbxm (Gsdm, Bbbh, Xmxh, Xmbh, Xmmc, Formula) VALUES ('_', 91, 3, 3, '回甲', '[4]')
INSERT INTO BG_Bbxm (Gsdm, Bbbh, Xmxh, Xmbh, Xmmc, Formula) VALUES ('_', 91, 4, 4, '回乙', '[3]')
INSERT INTO BG_Gdzbsj (Gsdm, Zbxdm, kjnd, Qjlx, Sj2, Sj11) VALUES ('_', 'G01', '2001', 'M', 30, 80)
)";

// The server's modules on a loopback port over a copy of the general-ledger set with the
// budget module made by setkeeper's creation, and the balances above.
class BGMIDServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        bde::TSession::SetLocalDataFolder(set_.DataFolder());
        SetServerSettings({".", "sa", testsupport::TempAccountSet::SaPassword});
        OperatorLoginGuard().SetSettings({});
        auto session = set_.Session();
        const auto created =
            setkeeper::CreateBudgetSet(*session, {"20010101", 2}, ACCOUNTSETS_MODULE_FILES);
        ASSERT_TRUE(created.ok) << created.message;
        Run(Balances);
        RegisterServerModules(registry_);
        listener_ = std::make_unique<multitier::TSocketServer>(registry_);
        listener_->Open();
        connection_ = Connect();
        server_ = &connection_->AppServer();
        ASSERT_TRUE(server_->CallMethod("NewLogin", {"", "zw0001", "", ""}).AsBoolean());
        ASSERT_TRUE(
            server_
                ->CallMethod("CheckOperator", {Admin, testsupport::TempAccountSet::AdminPassword})
                .AsBoolean());
    }
    void TearDown() override {
        connection_.reset();
        listener_->Close();
        bde::TSession::SetLocalDataFolder({});
    }

    void Run(const std::string& batch) {
        auto session = set_.Session();
        for (const std::string& part : sqlserver::SplitBatches(batch)) {
            const sqlserver::BatchResult result = session->Execute(part);
            ASSERT_FALSE(result.Failed()) << sqlserver::IsqlText(result) << "\nin: " << part;
        }
    }
    std::unique_ptr<multitier::TSocketConnection> Connect() {
        auto connection = std::make_unique<multitier::TSocketConnection>();
        connection->SetAddress("127.0.0.1");
        connection->SetPort(listener_->Port());
        connection->SetServerName(BGMIDServerProgId);
        connection->Open();
        return connection;
    }
    std::string Call(const std::string& method, std::vector<data::Variant> args) {
        return server_->CallMethod(method, args).AsString();
    }
    // A CWFX request: the keys every request has, then the given lines.
    static std::string Request(const std::string& lines) {
        return "GSDM=_\r\nFAH=1\r\nDATA=0\r\n" + lines;
    }

    testsupport::TempAccountSet set_;
    multitier::TRemoteDataModuleRegistry registry_;
    std::unique_ptr<multitier::TSocketServer> listener_;
    std::unique_ptr<multitier::TSocketConnection> connection_;
    multitier::TAppServerProxy* server_ = nullptr;
};

// Forty-odd formulas, each the one analysis factor of the set, computed by CWFX for one period
// (February 2001 by months unless the case says otherwise) and compared with the figure worked
// out from the balances above.
TEST_F(BGMIDServerTest, FormulasOverTheBudgetSetGiveTheFiguresOfItsBalances) {
    struct Case {
        const char* formula;
        const char* value;
        const char* data = "0";  // QSFW
        const char* type = "M";  // QJLX
        const char* period = "2";
        const char* plan = "1";  // FAH
    } cases[] = {
        // 101 in February: opening 1000 + 100 - 40 = 1060, debit 200, credit 50.
        {"KM('JF','101')", "200"},
        {"KM('DF','101')", "50"},
        {"KM('CJ','101')", "1060"},
        {"KM('CD','101')", "0"},
        {"KM('MJ','101')", "1210"},
        {"KM('MD','101')", "0"},
        // 201 in February: opening -500 + 30 - 80 = -550, no movement.
        {"KM('CD','201')", "550"},
        {"KM('MD','201')", "550"},
        {"KM('MJ','201','C')", "0"},
        {"km('jf','101','s')", "200"},
        // The group: both accounts.
        {"KMZ('JF','G1')", "200"},
        {"KMZ('CJ','G1')", "510"},
        {"KMZ('MJ','G1')", "660"},
        // D01 in February: opening 10+5-2 + 4+3-1 = 19, debit 7, credit 1; its cross with P01
        // opening 6 and no movement.
        {"BM('D01','JF')", "7"},
        {"BM('D01','CJ','101')", "19"},
        {"BM('D01','MJ','101','C')", "25"},
        {"BM('D01','JF','999')", "0"},
        {"XM('D01','DF')", "1"},
        {"WL('D01','MJ')", "25"},
        {"XJLL('D01','JF')", "7"},
        {"ZWBX('D01','P01','CJ')", "6"},
        {"ZWBW('D01','P01','MJ','101','C')", "6"},
        {"ZWXW('D01','P01','JF')", "0"},
        {"ZWBXJ('D01','P01','DF','101')", "0"},
        // Kinds the budget procedures do not value, a budget kind with its plan, and one of
        // no group: the last is not even asked when both ranges are no integers.
        {"KM('JLS','101')", "0"},
        {"KM('DNS','101')", "0"},
        {"KM('CJ*','101')", "0"},
        {"KM('JY','101')", "0"},
        {"KM('JY','101')+1", "?", "0", "M", "2", "X"},
        {"KM('ZZ','101')+1", "1", "X", "M", "2", "X"},
        // Arithmetic over the calls and its faults.
        {"KM('JF','101')*2+KM('DF','101')", "450"},
        {"(KM('MJ','101')-KM('MD','201'))/2", "330"},
        {"KM('JF','101')/KM('JF','999')", "?"},
        {"LN(KM('CD','101'))", "?"},
        {"12.5", "12.5"},
        {"RPTLINK('A','C','B','C')", "?"},
        // References: a preset item (货币资金, the MJ of 101, 102 and 109), a chain in the
        // test's report, another report's call, an item that does not exist, and a cycle.
        {"[1．3]", "1210"},
        {"[90．3]", "300"},
        {"[91．1]*2", "202"},
        {"[90．99]+1", "1"},
        {"[91．3]+1", "§"},
        // From the year's start; by quarters (the procedures read the period as its months).
        {"KM('JF','101')", "300", "1"},
        {"KM('CJ','101')", "1000", "1"},
        {"KM('JF','101')", "600", "0", "S", "3"},
        {"KMZ('DF','G1')", "230", "0", "S", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        Run("DELETE FROM BG_YSXX\nINSERT INTO BG_YSXX (Gsdm, Ysxc, Ysbh, Ysmc, Ysly, Formula) "
            "VALUES ('_', 1, 1, '因素', '1', " +
            base::QuotedStr(c.formula) + ")");
        const std::string request = std::string("GSDM=_\r\nFXLX=YS\r\nFXFS=DUIB\r\nDBND=0") +
                                    "\r\nFXND1=2001\r\nDATA=" + c.data + "\r\nQJLX=" + c.type +
                                    "\r\nFXQJ1=" + c.period + "\r\nFAH=" + c.plan;
        EXPECT_EQ(Call("CWFX", {request}), std::string("1=") + c.value + ";");
    }
}

// The periods of CWFX: a range across the year's end in calendar order, years, a comparison
// with and without its second period, a range that ends before it begins; the report's items
// by reference resolution, the indicators with their fixed values and references.
TEST_F(BGMIDServerTest, AnalysesRunThroughTheirPeriodsAndResolveReferences) {
    Run("UPDATE BG_Cwzb SET Show = 'N'\n"
        "INSERT INTO BG_Cwzb (Gsdm, zbxc, zbbh, Zbmc, Formula, Show) VALUES "
        "('_', 1, 901, '固定', '<G01>/2', 'Y')\n"
        "INSERT INTO BG_Cwzb (Gsdm, zbxc, zbbh, Zbmc, Formula, Show) VALUES "
        "('_', 2, 902, '资金', '[1．3]', 'Y')\n"
        "INSERT INTO BG_Cwzb (Gsdm, zbxc, zbbh, Zbmc, Formula, Show) VALUES "
        "('_', 3, 903, '链', '[90．2]/4', 'Y')\n"
        "DELETE FROM BG_YSXX\n"
        "INSERT INTO BG_YSXX (Gsdm, Ysxc, Ysbh, Ysmc, Ysly, Formula) VALUES "
        "('_', 1, 1, '二', '1', '1+1')");
    struct Case {
        const char* request;
        const char* reply;
    } cases[] = {
        // November 2001 to February 2002: item 4 is the month's debit; item 5 that less half
        // of it and one (report 91's item 1).
        {"FXLX=BB\r\nBBBH=90\r\nFXFS=QJ\r\nQJLX=M\r\nFXND1=2001\r\nFXQJ1=11\r\nFXND2=2002\r\n"
         "FXQJ2=2",
         "1=100;100;100;100;\r\n2=200;200;200;200;\r\n3=300;300;300;300;\r\n"
         "4=11;12;21;22;\r\n5=4.5;5;9.5;10;\r\n6=§;§;§;§;\r\n7=§;§;§;§;\r\n8=§;§;§;§;\r\n"
         "9=?;?;?;?;\r\n10=?;?;?;?;"},
        // G01 / 2 in November and February; 货币资金 in November: 1000 + 60 + 150 + 240
        // opening, 11 debit.
        {"FXLX=ZB\r\nFXFS=DUIB_ZB\r\nQJLX=M\r\nFXND1=2001\r\nFXQJ1=11\r\nDBND=2001\r\nDBQJ=2",
         "1=40;15;\r\n2=1461;1210;\r\n3=50;50;"},
        {"FXLX=YS\r\nFXFS=QJ\r\nQJLX=Y\r\nFXND1=2001\r\nFXND2=2003", "1=2;2;2;"},
        {"FXLX=YS\r\nFXFS=QJ\r\nQJLX=S\r\nFXND1=2001\r\nFXQJ1=3\r\nFXND2=2002\r\nFXQJ2=2",
         "1=2;2;2;2;"},
        {"FXLX=YS\r\nFXFS=DUIB_YS\r\nQJLX=M\r\nFXND1=2001\r\nFXQJ1=5\r\nDBND=0", "1=2;"},
        {"FXLX=YS\r\nFXFS=QJ\r\nQJLX=M\r\nFXND1=2002\r\nFXQJ1=1\r\nFXND2=2001\r\nFXQJ2=12", "1="},
        {"FXLX=XX\r\nFXFS=QJ\r\nQJLX=M\r\nFXND1=2001\r\nFXQJ1=1\r\nFXND2=2001\r\nFXQJ2=1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(Call("CWFX", {Request(c.request)}), c.reply);
    }
    try {
        Call("CWFX", {Request("FXLX=YS\r\nFXFS=QJ\r\nQJLX=M\r\nFXND1=20x1")});
        ADD_FAILURE() << "a year that is no integer was taken";
    } catch (const multitier::ERemoteError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("20x1"));
    }
}

// The factor analysis: the period, its year and the comparison period; the yearly data: one
// line per year with a value per quarter, nothing unless the kind is "SJ".
TEST_F(BGMIDServerTest, FactorAndYearlyAnalysesAnswerTheirLines) {
    // The year's value asks for the period "2001", which the procedures read as month 0 of
    // the year: no movement, the opening balances (201: 500 credit, 101: 1000 debit).
    EXPECT_EQ(Call("ZdyYSFX", {"GSDM=_\r\nQJLX=M\r\nSJFW=0\r\nFAH=1\r\nFXQJ=200102\r\n"
                               "DBQJ=200101",
                               "1=KM('JF','101')\r\n2=KM('MD','201')-KM('MJ','101')\r\n3=1/0"}),
              "1=200;0;100;\r\n2=-660;-500;-510;\r\n3=?;?;?;");
    EXPECT_EQ(Call("ZdyYSFX", {"GSDM=_\r\nQJLX=M\r\nSJFW=1\r\nFAH=1\r\nFXQJ=200102\r\nDBQJ=",
                               "1=KM('JF','101')"}),
              "1=300;0;");
    // By quarters the procedures read the period's last two digits as a month.
    EXPECT_EQ(Call("YrZdyData", {"GSDM=_\r\nQJLX=S\r\nQSFW=0\r\nQSLX=SJ\r\nB_FXND=2001\r\n"
                                 "E_FXND=2002\r\nFAH=1",
                                 "KM('JF','101')+1/KM('JF','999')"}),
              "2001=0;0;0;0;\r\n2002=0;0;0;0;");
    EXPECT_EQ(Call("YrZdyData", {"GSDM=_\r\nQJLX=S\r\nQSFW=0\r\nQSLX=SJ\r\nB_FXND=2001\r\n"
                                 "E_FXND=2002\r\nFAH=1",
                                 "KM('JF','101')"}),
              "2001=100;300;600;0;\r\n2002=21;43;43;0;");
    EXPECT_EQ(Call("YrZdyData",
                   {"GSDM=_\r\nQJLX=S\r\nQSLX=YS\r\nB_FXND=2001\r\nE_FXND=2002", "KM('JF','101')"}),
              "");
}

// The check over the set's presets: the items of 资产负债表 read when none are given, the
// other reports' items by report and item name, the fixed indicator names; each malformed
// formula reported with its number, position and message. A reference stands in the trial
// evaluation for a number drawn from 0 to 99, so no good formula here divides by one.
TEST_F(BGMIDServerTest, TheCheckReportsMalformedFormulasWithTheirPositions) {
    struct Case {
        const char* formulas;
        int kind;
        const char* result;
    } cases[] = {
        {"1=[货币资金]+[利润表．主营业务收入净额]*KM('MJ','101','C')", 0, ""},
        {"1=<普通股每股市价>*[利润表．主营业务收入净额]", 1, ""},
        {"1=KM('JF','1001')\r\n2=XJLL('X1','JNY','101','S')", 3, ""},
        {"1=KM('XX','1001')", 3, "1_5  公式第5位语法错误!"},
        {"1=100\r\n2=KM('JF','1001','Q')", 3, "2_17  公式第17位语法错误!"},
        {"1=KMZ('JF','01','C')", 2, "1_16  公式第16位语法错误!"},
        {"1=1+-2", 0, "1_3  公式第3位语法错误!"},
        {"1=[货币资金]+[存货资金]", 0, "1_9  公式错误,[存货资金]的报表项目不存在。"},
        {"1=[货币资金]+1", 1, "1_2  公式错误,[货币资金]的报表项目不存在。"},
        {"1=(1+[货币资金", 0, "1_5  公式第4位语法错误!"},
        {"1=<每股市价>*2", 1, "1_2  公式错误,<每股市价>的指标固定项不存在。"},
        {"1=2*RPTLINK('A','C','B','C')", 3, "1_4  公式第4位语法错误!"},
        {"1=WL('W1','JY')", 2, "1_10  公式第10位语法错误!"},
        {"1=(1+2", 3, "1_1  公式语法错误!错误类型：) expected"},
        {"1=KM('JF','101')/(1-1)", 3, "1_1  公式语法错误，被除数为零，计算溢出。"},
        {"=1", 3, "1_1  传递检查公式处理错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formulas);
        EXPECT_EQ(Call("fFxFormulaCheck", {c.formulas, c.kind, "", "资产负债表"}), c.result);
    }
}

// Without the report library the server still starts and serves: every method answers, every
// provider answers after the operator's login and none before it, as the other modules'; the
// statements commit when the client sends its commit.
TEST_F(BGMIDServerTest, WithoutTheReportLibraryEveryOtherMethodAndProviderServes) {
    EXPECT_EQ(OutsideReportLink(), nullptr);
    Run("DELETE FROM BG_YSXX\nINSERT INTO BG_YSXX (Gsdm, Ysxc, Ysbh, Ysmc, Ysly, Formula) VALUES "
        "('_', 1, 1, '借方', '1', 'KM(''JF'',''101'')')");
    EXPECT_EQ(Call("fFxFormulaCheck", {"1=KM('JF','101')", 3, "", ""}), "");
    EXPECT_EQ(Call("CWFX", {Request("FXLX=YS\r\nFXFS=DUIB\r\nQJLX=M\r\nFXND1=2001\r\nFXQJ1=1")}),
              "1=100;");
    EXPECT_EQ(
        Call("ZdyYSFX", {"GSDM=_\r\nQJLX=M\r\nSJFW=0\r\nFAH=1\r\nFXQJ=200101", "1=KM('JF','101')"}),
        "1=100;0;");
    EXPECT_EQ(Call("YrZdyData", {"GSDM=_\r\nQJLX=Y\r\nQSFW=0\r\nQSLX=SJ\r\nB_FXND=2001\r\n"
                                 "E_FXND=2001\r\nFAH=1",
                                 "KM('JF','101')"}),
              "2001=100;");

    const std::vector<std::string> selects{"DataSetProviderPubStatic", "DataSetProviderSearchFume",
                                           "DataSetProviderSearchGart",
                                           "DataSetProviderSearchDrim"};
    const std::vector<std::string> statements{"DataSetProviderPubDynamic",
                                              "DataSetProviderSaveFume", "DataSetProviderSaveGart",
                                              "DataSetProviderSaveDrim"};
    for (const std::string& name : selects) {
        SCOPED_TRACE(name);
        EXPECT_EQ(AnswerRows(server_->AS_DataRequest(name,
                                                     "SELECT Zbxdm FROM BG_Gdzbx WHERE "
                                                     "Zbxdm = 'G02'")),
                  std::vector<std::string>{"G02"});
    }
    for (const std::string& name : statements) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(server_
                        ->AS_DataRequest(
                            name, "UPDATE BG_Gdzbx SET BZ = '" + name + "' WHERE Zbxdm = 'G03'")
                        .IsNull());
        EXPECT_EQ(AnswerRows(server_->AS_DataRequest(
                      "DataSetProviderPubStatic", "SELECT BZ FROM BG_Gdzbx WHERE Zbxdm = 'G03'")),
                  std::vector<std::string>{name});
    }
    // The statements wait for the client's commit: until then another session reads the row
    // as it was.
    const auto committed = [this] {
        auto session = set_.Session();
        return testsupport::Rows(*session,
                                 "SELECT RTRIM(ISNULL(BZ, 'none')) FROM BG_Gdzbx WHERE "
                                 "Zbxdm = 'G03'");
    };
    EXPECT_EQ(committed(), std::vector<std::string>{"none"});
    EXPECT_TRUE(server_->AS_DataRequest("DataSetProviderPubDynamic", "commit").IsNull());
    EXPECT_EQ(committed(), std::vector<std::string>{statements.back()});
    server_->AS_DataRequest("ProviderTreeSelect", "SELECT Zbxdm FROM BG_Gdzbx WHERE Zbxdm = 'G04'");
    server_->AS_DataRequest("ProviderTreeSelect", "@someone");
    int records = 0;
    data::Variant owner;
    data::TParams params;
    EXPECT_EQ(
        PacketRows(server_->AS_GetRecords("ProviderTreeSelect", -1, records,
                                          data::grMetaData | data::grReset, "", params, owner)),
        std::vector<std::string>{"G04"});

    auto fresh = Connect();
    auto& before = fresh->AppServer();
    ASSERT_TRUE(before.CallMethod("NewLogin", {"", "zw0001", "", ""}).AsBoolean());
    for (const std::string& name : {selects.front(), statements.front()}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(before.AS_DataRequest(name, "SELECT 1"), multitier::ERemoteError);
    }
    EXPECT_THROW(before.CallMethod("CWFX", {Request("FXLX=YS")}), multitier::ERemoteError);
}

}  // namespace
}  // namespace acctserver::testing
