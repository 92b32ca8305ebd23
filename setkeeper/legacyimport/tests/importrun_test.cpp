#include "setkeeper/legacyimport/importrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/base/gbk.h"
#include "platform/base/paths.h"
#include "platform/base/strutils.h"
#include "setkeeper/legacyimport/tests/legacyfolder.h"
#include "setkeeper/legacyimport/tests/scriptedprompts.h"
#include "setkeeper/legacyimport/tests/targettable.h"
#include "testsupport/accountset/tempaccountset.h"

namespace setkeeper::legacyimport {
namespace {

namespace fs = std::filesystem;

class ImportRunTest : public testsupport::TempAccountSetTest {
protected:
    ImportRunTest() {
        root_ = base::paths::DrivesFolder() + "d/OLD";
        WriteLegacyTables(root_, TwoCompanies());
        PointAtTestSet(target_);
    }

    bool Import(ScriptedPrompts& prompts, bool version31 = true) {
        TImportRun run(target_, prompts, {"D:\\OLD\\001\\", version31, logFile()});
        return run.Run();
    }
    std::string logFile() const { return base::paths::ProgramDataFolder("setkeeper") + "GL-UP.txt"; }

    std::vector<std::string> Table(const std::string& query) { return TargetRows(target_, query); }
    // Everything the import writes, for comparing a set before and after.
    std::vector<std::string> Dump(const std::vector<std::string>& tables = AllTargets()) {
        std::vector<std::string> all;
        for (const std::string& table : tables)
            for (const std::string& row : Table("select * from " + table))
                all.push_back(table + ": " + row);
        return all;
    }
    static std::vector<std::string> AllTargets() {
        return {"GL_Ztcs", "PubBizh", "PubBmxx", "PubKjqj", "PubKszl", "PubDqzl",
                                  "GL_Xmzl", "GL_Ffkmgx", "GL_Pzlx", "GL_Pzml", "GL_Pznr", "GL_Pzzy",
                                  "GL_Kmye", "GL_Kmys", "GL_Fzys", "GL_Wlyw", "GL_Yhrjz", "GL_Yhdzd",
                                  "GL_Yhzh", "GL_Yetjb", "GL_Fzye", "GL_Xmkm", "GL_Kmxx",
                                  "GL_Xjllxm", "GL_Pzflmx", "GL_Zdfl"};
    }

    std::string root_;
    bde::TDatabase target_;
};

using Lines = std::vector<std::string>;

TEST_F(ImportRunTest, CodeTablesAndVouchersReachTheSetAsTheMappingsSay) {
    ScriptedPrompts prompts;
    ASSERT_TRUE(Import(prompts)) << (prompts.shown.empty() ? "" : prompts.shown[0]);
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_TRUE(prompts.failures.empty()) << prompts.failures[0];

    // The row of d:\old\001, not the one of d:\old\0010 before it.
    EXPECT_EQ(Table("select qykjqj, kmbmfa, bmbmfa, xmbmfa, dwbmfa, xjbmfa from GL_Ztcs"),
              Lines{"199903|4-2-2|2-2|3|2-3|1-2"});
    EXPECT_EQ(Table("select wbdm, kmnd, gsdm, wbmc, wbxsw, wbzsfs, wbhl1, wbhl13, wbjzhl1, wbjzhl13"
                    " from PubBizh order by kmnd, wbdm"),
              (Lines{"USD|1999||美元|2|0|8.27|8.39|8.2|8.32",
                    "HKD|2000||港币|2|1|1.06|1.18|1.05|1.17",
                    "USD|2000||美元|2|0|8.28|8.4|8.25|8.37"}));
    EXPECT_EQ(Table("select gsdm, bmdm, bmmc from PubBmxx order by bmdm"),
              (Lines{"1999|01|财务部", "1999|02|销售部"}));
    Lines periods = Table("select kjnd, kjqjxh, qsrq, jsrq, jzbz from PubKjqj order by kjnd, kjqjxh");
    ASSERT_EQ(periods.size(), 24u);
    EXPECT_EQ(periods[0], "1999|1|19990101|19990131|1");
    EXPECT_EQ(periods[1], "1999|2|19990201|19990228|1");
    EXPECT_EQ(periods[11], "1999|12|19991201|19991231|0");
    EXPECT_EQ(periods[13], "2000|2|20000201|20000229|1");
    // Partners sorted by code, a code repeated in other letter case written once.
    EXPECT_EQ(Table("select gsdm, dwdm, dwmc, txdz, yb, lxrxm, tel, zzsh, khyh, dwwb, bizh"
                    " from PubKszl order by dwdm"),
              (Lines{"1999|A01|甲公司|上海|200001|孙八|666|S1|Z1|1|USD",
                    "1999|b02|乙公司|北京|100001|钱七|555|S2|Z2|0|"}));
    EXPECT_EQ(Table("select dqdm, gsdm, dqmc, dqqc, zdqcd from PubDqzl"),
              Lines{"|1999|所有地区|所有地区|0"});
    EXPECT_EQ(Table("select gsdm, xmdm, xmmc, ksrq, jsrq, bm, ren, zy from GL_Xmzl order by xmdm"),
              (Lines{"1999|P1|工程一|19990201|19991130|财务部|张三|一号",
                    "1999|P2|工程二|19990101|19991231|||"}));
    EXPECT_EQ(Table("select kmdm, jdfx, ffdykmdm from GL_Ffkmgx order by kmdm"),
              (Lines{"101|借|501", "102|借|502"}));
    EXPECT_EQ(Table("select pzlxdm, pzlxjc, pzlxmc, pzjfkm_1 from GL_Pzlx order by pzlxdm"),
              (Lines{"01|记|记账凭证|", "02|收|收款凭证|101"}));
    EXPECT_EQ(Table("select zydm, zynr from GL_Pzzy order by zydm"), (Lines{"1|提现", "2|报销差旅费"}));

    // Vouchers: one header per number and period, lines numbered within each, padded numbers;
    // a summary wrapped in quotes loses them, one with quotes inside keeps all of itself.
    EXPECT_EQ(Table("select kjqj, pzh, pzrq, sr, sh, zt, pzzy, pzje from GL_Pzml order by kjqj, pzh"),
              (Lines{"199911|记账  0005|19991120|张三|李四|3|结转|100",
                    "199912|记账  0005|19991231|张三|李四|3|年末|70",
                    "199912|记账000009|19991231|张三|李四|3|十位|5",
                    "200001|记账  0001|20000105|张三||1|购料|150",
                    "200001|记账  0002|20000110|张三|李四|2|\"收\"款|30"}));
    EXPECT_EQ(Table("select kjqj, pzh, flh, kmdm, jdbz, je, sl, dj, wldrq, spz, bmdm from GL_Pznr"
                    " where kjqj = '200001' order by pzh, flh"),
              (Lines{"200001|记账  0001|1|101|借|100|0|0|19990310|S-1|01",
                    "200001|记账  0001|2|102|借|50|2.5|4|19990310|S-1|01",
                    "200001|记账  0001|3|501|贷|150|0|0|19990310|S-1|01",
                    "200001|记账  0002|1|101|借|30|0|0|19990310|S-1|01",
                    "200001|记账  0002|2|501|贷|30|0|0|19990310|S-1|01"}));
    EXPECT_EQ(Table("select count(*) from GL_Pznr"), Lines{"12"});
    // Every voucher balances and its header keeps its debit total.
    EXPECT_EQ(Table("select count(*) from GL_Pzml m where pzje <> (select sum(je) from GL_Pznr n"
                    " where n.kjqj = m.kjqj and n.pzh = m.pzh and jdbz = '借') or pzje <> (select"
                    " sum(je) from GL_Pznr n where n.kjqj = m.kjqj and n.pzh = m.pzh and jdbz <> '借')"),
              Lines{"0"});
    // Nothing of the other company's folder.
    EXPECT_EQ(Table("select count(*) from PubBizh where wbdm = 'JPY'"), Lines{"0"});
}

TEST_F(ImportRunTest, BalancesBankDataAndAccountsReachTheSetAsTheMappingsSay) {
    ScriptedPrompts prompts;
    ASSERT_TRUE(Import(prompts)) << (prompts.shown.empty() ? "" : prompts.shown[0]);
    EXPECT_TRUE(prompts.failures.empty()) << prompts.failures[0];

    // Balances: the first row of each account and currency, the opening balance on the side of
    // its direction (a foreign-currency row takes the base-currency row's, a missing one is
    // credit; a quantity by its sign), quantities with their decimals.
    EXPECT_EQ(Table("select yeblx, kmdm, wbdm, kmncj, kmncd, kmjf1, kmdf1, kmjf13 from GL_Kmye"
                    " order by yeblx, kmdm, wbdm"),
              (Lines{"B|101||500|0|20|0|1", "B|101|USD|480|0|0|0|1", "B|501||0|500|0|20|1",
                     "S|102||0|30|2.75|0|1", "S|103||0|0|0|0.125|1", "W|101|USD|60|0|1.5|0|1",
                     "W|102|USD|0|7|0|0|1"}));
    EXPECT_EQ(Table("select kjnd, kmdm, jdfx, ys0, ys12 from GL_Kmys"), Lines{"1999|101|借|100|112"});
    EXPECT_EQ(Table("select kjnd, ysblx, fzdm, kmdm, jdfx, ys0, ys12 from GL_Fzys order by ysblx"),
              (Lines{"1999|0|01|101|借|100|112", "1999|1|01|101|借|100|112"}));

    // Partner items grouped by account, partner and period, numbered from 0 in each group, the
    // partner code upper-cased, ten-byte voucher numbers whole, the summary in quotes.
    EXPECT_EQ(Table("select kjqj, xh, pzh, pzrq, wldm, zy, je, sl, dzbz, dzrq, wldrq from GL_Wlyw"
                    " order by kjqj, xh"),
              (Lines{"199903|0|记账000012|19990310|A01|货款|10|1.5|1|19990331|19990310",
                     "199903|1|记账  0002|19990312|A01|货款|20|0|0||",
                     "199903|2|记账  0003|19990315|A01|货款|30|0|0||",
                     "199904|0|记账  0004|19990420|A01|货款|40|0|0||19990420"}));
    EXPECT_EQ(Table("select kjqj, pzh, flh, pzrq, zy, jd, je, yspz, bz from GL_Yhrjz order by kjqj, flh"),
              (Lines{"199903|记账  0001|0|19990305|\"提现\"|贷|7||0",
                     "199903|记账  0001|1|19990305|\"\"存\"\"|借|8|C1|1",
                     "199904|记账  0001|0|19990405|\"提现\"|贷|5||0"}));
    EXPECT_EQ(Table("select dzdbh, xh, pzrq, zy, jd, je, bz from GL_Yhdzd order by xh"),
              (Lines{"D1|1|19990301|对账一|借|7|0", "D1|2|19990302|对账二|贷|3|1"}));
    EXPECT_EQ(Table("select zh, yhye, bcye, yjje, kmmc, rq from GL_Yhzh"),
              Lines{"102|1000|990|10|工商银行|19991231"});
    EXPECT_EQ(Table("select tjbh, yrq, yzy, jspz, yjje, rrq, rzy, yspz, rdje from GL_Yetjb"),
              Lines{"1|19991230|未达|Y9|10|19991231|银行未达|R9|10"});

    // Department balances: the first of each account, currency and department in sorted order,
    // the side by the direction (foreign currency: the base-currency row's; quantity: its sign).
    EXPECT_EQ(Table("select yeblx, kmdm, wbdm, fzdm1, ncj, ncd, yj1, yj13 from GL_Fzye"
                    " where yeblx like '0 %' order by yeblx, kmdm, wbdm, fzdm1"),
              (Lines{"0 B|101||01|40|0|4|1", "0 B|101||02|0|50|5|1", "0 B|101|USD|01|0|30|3|1",
                     "0 S|103||01|0|1.2345|0.125|1", "0 W|101|USD|01|0|6|0.5|1",
                     "0 W|102|USD|01|0|7|0|1"}));
    // The row-by-row families: amounts to the cent, quantities with every decimal.
    Lines families = Table("select yeblx, fzdm1, fzdm2, ncj, yj1 from GL_Fzye"
                           " where yeblx not like '0 %' and yeblx <> 'X B' order by yeblx");
    EXPECT_EQ(families, (Lines{"01B|A1|B2|10.56|1.23", "01S|A1|B2|10.555|1.2345",
                               "01W|A1|B2|10.56|1.23", "03B|A1|B2|10.56|1.23",
                               "03S|A1|B2|10.555|1.2345", "03W|A1|B2|10.56|1.23",
                               "1 B|A1||10.56|1.23", "1 S|A1||10.555|1.2345", "1 W|A1||10.56|1.23",
                               "13B|A1|B2|10.56|1.23", "13S|A1|B2|10.555|1.2345",
                               "13W|A1|B2|10.56|1.23", "3 B|A1||10.56|1.23", "3 S|A1||10.555|1.2345",
                               "3 W|A1||10.56|1.23"}));
    // The projects used by each account, rebuilt after the project balances.
    EXPECT_EQ(Table("select xmdm, kmdm from GL_Xmkm"), Lines{"A1|101"});

    // Accounts of each year: the marks from the legacy flags, an account with sub-accounts of
    // its own year marked as non-detail.
    EXPECT_EQ(Table("select gsdm, kmdm, kmmc, syzt, kmmx, kmsyfx, fzhs, kmqx, Jl_RQ, jfmax from GL_Kmxx"
                    " order by gsdm, kmdm"),
              (Lines{"|101|现金类|1|1|1|||19990101|1000", "1999|10|货币资金|0|0|1|||19990101|1000",
                     "1999|1001|现金|1|1|1|X|1|19990101|1000",
                     "1999|101|现金类|1|1|1|1W||19990101|1000",
                     "1999|102|银行存款|1|1|0|WS03||19990101|1000"}));
    EXPECT_EQ(Table("select gsdm, xjdm, xjmc, xjlx, zjm from GL_Xjllxm order by xjdm"),
              (Lines{"1999|01|经营活动|入|XJ", "1999|0101|销售收款|入|XJ", "1999|0102|支付货款|出|XJ"}));
    EXPECT_EQ(Table("select kjqj, pzh, flh, mxxh, mxlx, fzdm, je from GL_Pzflmx order by kjqj, flh, mxxh"),
              (Lines{"199911|记账  0005|1|1|X|0102|60", "200001|记账  0001|1|1|X|0101|60",
                     "200001|记账  0001|1|2|X|0101|30", "200001|记账  0001|1|3|X|0101|10",
                     "200001|记账  0001|2|1|X|0102|50"}));
    // The cash-flow balances of the leaf items only, on the cash-flow account.
    EXPECT_EQ(Table("select kmdm, fzdm1, ncj, ncd, yj1, yd13 from GL_Fzye where yeblx = 'X B'"
                    " order by fzdm1"),
              (Lines{"1001|0101|15|0|2|1", "1001|0102|0|5|2|1"}));

    // The closing steps: the unposted stores are copies of the balances, the latest year's code
    // rows are current, the transfer entries numbered by entry with their formulas rewritten.
    EXPECT_EQ(Table("select * from GL_Kmyek order by 1, 2, 3, 4"),
              Table("select * from GL_Kmye order by 1, 2, 3, 4"));
    EXPECT_EQ(Table("select * from GL_Fzyek order by 1, 2, 3, 4, 5, 6"),
              Table("select * from GL_Fzye order by 1, 2, 3, 4, 5, 6"));
    EXPECT_EQ(Table("select flh, flxh, xh, zy, kmdm, jd, pzlx, bds, bds_sl from GL_Zdfl order by flh, flxh"),
              (Lines{"1|1|1|结转收入|5101|借|01|KM('JF','03','5101')+KM('DF','03','5101')|",
                     "1|2|2|结转收入|3131|贷|01|ZWPZIN('','收入')|'a'+KM('JF','2','1')",
                     "2|1|1|结转成本|5401|借|01|KM('CJ','01','1001')|"}));
}

TEST_F(ImportRunTest, TheRunLogsAsItGoesAndMovesItsProgress) {
    ScriptedPrompts prompts;
    ASSERT_TRUE(Import(prompts));
    EXPECT_EQ(prompts.sectionsDone, 40);
    EXPECT_EQ(prompts.sectionTotal, TImportRun::SectionCount);
    // The company row passed over, then every row stored.
    EXPECT_EQ(prompts.rowsStored, 1 + 3 + 2 + 24 + 2 + 2 + 2 + 2 + 12 + 2 + 7 + 1 + 2 + 4 + 3 + 2 + 1 + 1 +
                                      6 + 15 + 5 + 3 + 5 + 3 + 3);
    EXPECT_EQ(prompts.log.front(), "数据升级开始:");
    EXPECT_EQ(prompts.log.back(), "数据升级结束。");
    // The log file holds the same lines as the run wrote them, GBK, one a line.
    std::ifstream in(logFile(), std::ios::binary);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(base::GbkToUtf8(first), "数据升级开始:\r");
}

TEST_F(ImportRunTest, TheEarlierVersionHasNoCashFlowScheme) {
    const Lines scheme = Table("select xjbmfa from GL_Ztcs");
    const std::string cashFlow =
        "select 'I', xjdm, gsdm from GL_Xjllxm union all select 'D', pzh, fzdm from GL_Pzflmx"
        " union all select 'B', kmdm, fzdm1 from GL_Fzye where yeblx = 'X B' order by 1, 2, 3";
    const Lines cashFlowBefore = Table(cashFlow);
    ScriptedPrompts prompts;
    ASSERT_TRUE(Import(prompts, false));
    EXPECT_EQ(Table("select xjbmfa from GL_Ztcs"), scheme);
    EXPECT_EQ(Table("select kmbmfa from GL_Ztcs"), Lines{"4-2-2"});
    EXPECT_EQ(Table("select count(*) from GL_Kmxx"), Lines{"5"});
    // The cash-flow tables are left as they were.
    EXPECT_EQ(Table(cashFlow), cashFlowBefore);
}

TEST_F(ImportRunTest, ASecondImportAsksOnceAndKeepsOrReplacesAsAnswered) {
    ScriptedPrompts first;
    ASSERT_TRUE(Import(first));
    const Lines imported = Dump();
    // The rows that a kept second import leaves as they were (its closing steps go on to make
    // the next year current in the code tables).
    const std::vector<std::string> kept{"PubBizh", "PubKjqj", "GL_Pzml", "GL_Pznr", "GL_Kmye",
                                        "GL_Fzye", "GL_Wlyw", "GL_Yhrjz", "GL_Zdfl"};
    const Lines keptRows = Dump(kept);

    ScriptedPrompts keep;
    keep.existingAnswers = {TImportPrompts::Existing::NoToAll};
    Import(keep);
    EXPECT_EQ(keep.existingAsked.size(), 1u);
    EXPECT_EQ(Dump(kept), keptRows);
    // Rows that the key skip does not find collide with the kept ones; each is told with its
    // section, file and row.
    ASSERT_FALSE(keep.failures.empty());
    EXPECT_NE(keep.failures[0].find("部门信息: "), std::string::npos) << keep.failures[0];
    EXPECT_NE(keep.failures[0].find("A_bm1999.dbf 第 1 行"), std::string::npos) << keep.failures[0];
    EXPECT_NE(keep.failures[1].find("A_bm1999.dbf 第 2 行"), std::string::npos) << keep.failures[1];
    EXPECT_TRUE(fs::exists(base::paths::ProgramDataFolder("setkeeper") + "GL-UP.bak"));

    ScriptedPrompts replace;
    replace.existingAnswers = {TImportPrompts::Existing::YesToAll};
    ASSERT_TRUE(Import(replace));
    EXPECT_EQ(replace.existingAsked.size(), 1u);
    EXPECT_TRUE(replace.failures.empty());
    EXPECT_EQ(Dump(), imported);
}

TEST_F(ImportRunTest, AFailingRowIsToldAndTheRestOfItsFileStillArrives) {
    std::vector<LegacyTable> tables = TwoCompanies();
    // A department code twice (the second of three rows), and a voucher of the first file
    // again in a second file, with one line more than the stored one has.
    tables[5].rows.insert(tables[5].rows.begin() + 1, {"01", "重复"});
    ASSERT_EQ(tables[5].file, "001/A_bm1999.dbf");
    tables.push_back({"001/sub/A_pz2000.dbf", VoucherFields(),
                      {LegacyVoucherRow("记账0002", " 10110", "赵六", "", "重复", "101", "借", "10"),
                       LegacyVoucherRow("记账0002", " 10110", "赵六", "", "重复", "102", "借", "5"),
                       LegacyVoucherRow("记账0002", " 10110", "赵六", "", "重复", "501", "贷", "15")}});
    WriteLegacyTables(root_, tables);
    ScriptedPrompts prompts;
    ASSERT_TRUE(Import(prompts));
    ASSERT_EQ(prompts.failures.size(), 2u);
    EXPECT_NE(prompts.failures[0].find("部门信息: "), std::string::npos) << prompts.failures[0];
    EXPECT_NE(prompts.failures[0].find("A_bm1999.dbf 第 2 行"), std::string::npos);
    EXPECT_NE(prompts.failures[1].find("凭证目录及内容数据: "), std::string::npos);
    EXPECT_NE(prompts.failures[1].find("sub/A_pz2000.dbf 第 1 行"), std::string::npos)
        << prompts.failures[1];
    EXPECT_EQ(Table("select bmdm, bmmc from PubBmxx order by bmdm"), (Lines{"01|财务部", "02|销售部"}));
    // The voucher whose header failed leaves no lines behind: the stored one keeps its own two.
    EXPECT_EQ(Table("select sr, pzje from GL_Pzml where pzh = '记账  0002'"), Lines{"张三|30"});
    EXPECT_EQ(Table("select flh, je from GL_Pznr where pzh = '记账  0002' order by flh"),
              (Lines{"1|30", "2|30"}));
}

TEST_F(ImportRunTest, AbortEndsTheRunAndTheLogKeepsWhatWasDone) {
    std::vector<LegacyTable> tables = TwoCompanies();
    tables[5].rows.insert(tables[5].rows.begin() + 1, {"01", "重复"});
    ASSERT_EQ(tables[5].file, "001/A_bm1999.dbf");
    WriteLegacyTables(root_, tables);
    ScriptedPrompts prompts;
    prompts.ignoreAnswer = false;
    EXPECT_FALSE(Import(prompts));
    EXPECT_EQ(Table("select bmdm from PubBmxx"), Lines{"01"});
    EXPECT_EQ(Table("select count(*) from PubKjqj where kjnd = '1999'"), Lines{"0"});
    std::ifstream in(logFile(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_NE(base::GbkToUtf8(text.str()).find("币种信息数据升级完毕."), std::string::npos);
}

TEST_F(ImportRunTest, DamagedFilesStopTheRunWithTheSetAndTheFilesAsTheyWere) {
    const struct {
        const char* name;
        std::function<void(const std::string& root)> damage;
        const char* told;
    } cases[] = {
        {"cut table",
         [](const std::string& root) {
             fs::resize_file(root + "/001/A_Z1999.dbf", fs::file_size(root + "/001/A_Z1999.dbf") - 200);
         },
         "A_Z1999.dbf"},
        {"wrong header",
         [](const std::string& root) {
             std::fstream file(root + "/001/sub/A_hl2000.dbf", std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(8);
             file.put('\xFF').put('\x7F');  // a header length beyond the file
         },
         "A_hl2000.dbf"},
        {"missing system folder",
         [](const std::string& root) { fs::remove_all(root + "/zwsys"); }, "找不到账套参数库"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLegacyTables(root_, TwoCompanies());
        c.damage(root_);
        const auto files = Snapshot(root_);
        const Lines before = Dump();
        ScriptedPrompts prompts;
        prompts.continueAnswer = false;
        EXPECT_FALSE(Import(prompts));
        std::string told = prompts.shown.empty() ? (prompts.questions.empty() ? "" : prompts.questions[0])
                                                 : prompts.shown[0];
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(Snapshot(root_), files);
        fs::remove_all(root_);
    }
}

TEST_F(ImportRunTest, AStopRequestEndsTheRunBeforeTheNextSection) {
    ScriptedPrompts prompts;
    prompts.stopAfter = 2;
    EXPECT_FALSE(Import(prompts));
    EXPECT_EQ(prompts.log.back(), "升级过程被用户终止。");
    EXPECT_EQ(Table("select count(*) from PubBizh"), Lines{"3"});
    EXPECT_EQ(Table("select count(*) from PubBmxx"), Lines{"0"});
}

}  // namespace
}  // namespace setkeeper::legacyimport

namespace setkeeper::legacyimport {
namespace {

TEST_F(ImportRunTest, AHundredThousandVoucherLinesArriveInHalfAMinuteWithTheProgressMoving) {
    std::vector<std::vector<std::string>> rows;
    for (int voucher = 0; voucher < 50000; ++voucher) {
        char number[16], date[8];
        std::snprintf(number, sizeof number, "记%05d", voucher % 10000);
        std::snprintf(date, sizeof date, "%2d0115", voucher / 10000 + 1);
        rows.push_back(LegacyVoucherRow(number, date, "张三", "", "批量", "101", "借", "12.5"));
        rows.push_back(LegacyVoucherRow(number, date, "张三", "", "批量", "501", "贷", "12.5"));
    }
    WriteLegacyTables(root_, {{"001/A_Z1998.dbf", VoucherFields(), rows}});
    ScriptedPrompts prompts;
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Import(prompts));
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 30.0);
    EXPECT_EQ(Table("select count(*), sum(je) from GL_Pznr where kjqj like '1998%'"),
              Lines{"100000|1250000"});
    EXPECT_EQ(Table("select count(*) from GL_Pzml where kjqj like '1998%'"), Lines{"50000"});
    EXPECT_NE(std::find(prompts.files.begin(), prompts.files.end(), "A_Z1998.dbf 100000"),
              prompts.files.end());
    EXPECT_EQ(prompts.rowsStored, 113 + 100000);  // the company's rows and every line
}

}  // namespace
}  // namespace setkeeper::legacyimport
