/*
 * Checks the voucher rules without an editor, by passing hand-built input to CheckVoucherFindings
 * and comparing the returned text. The fixture supplies a voucher that passes. A table of cases
 * then alters it, the global parameters or the stored rows, and names the exact findings expected.
 * Parameters and tables are shared by the cases, so the loop restores them after each one. A last
 * test covers how the text is cut off when there are too many findings.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/session/gllookup.h"
#include "common/session/glparams.h"
#include "common/vouchers/vouchercheck.h"
#include "platform/base/gbk.h"
#include "voucherfixture.h"

namespace common::testing {
namespace {

class VoucherChecks : public VoucherTest {
protected:
    // A voucher of two balanced lines that passes every check.
    static TCheckInput Passing() {
        // Debit and credit are both 100, the accounts have no auxiliary kinds and the type has no
        // account rules. A case that adds amounts has to keep the two sides equal, or the balance
        // check would speak up as well.
        TCheckInput in;
        in.Key = {" ", "200103", "FA", VoucherNumberText("记账", 1)};
        in.Date = "20010310";
        in.Type.ShortName = "记账";
        in.Lines.push_back(Line(1, "提现", "101[现金]", "", 100, 0));
        in.Lines.push_back(Line(2, "提现", "10201[银行存款-工行]", "", 0, 100));
        return in;
    }
    static TCheckLine Line(int row, const char* summary, const char* account, const char* kinds,
                           double debit, double credit) {
        TCheckLine l;
        // Findings quote this number and not the position in the vector, so callers must number
        // the lines themselves. Fields that are not set here keep their defaults.
        l.Row = row;
        l.Summary = summary;
        l.AccountCell = account;
        l.Kinds = kinds;
        l.Debit = debit;
        l.Credit = credit;
        return l;
    }
};

TEST_F(VoucherChecks, EveryCheckRefusesWithItsMessage) {
    struct Case {
        const char* what;
        const char* setup;  // statements run first, or empty
        // Runs on a fresh copy of the passing voucher and may also write to GLParams().
        std::function<void(TCheckInput&)> change;
        // Compared as a whole, including blanks and line feeds. An empty text means that the
        // voucher passes.
        std::string findings;
    };
    // In the last case 101 may not be debited against 102. The credit is split into 60 on 10201
    // and 40 on 165, so the voucher still balances at 100 and just the forbidden pair is reported,
    // under the code 102 that 10201 begins with.
    const Case cases[] = {
        {"passes", "", [](TCheckInput&) {}, ""},
        {"period before the start", "", [](TCheckInput& in) { in.Key.Period = "200012"; },
         "指定的会计期间：200012应在启用会计期间之后，请先设置正确的会计期间。"},
        {"frozen period", "update PubKjqj set syzt='2' where kjnd='2001' and kjqjxh=3",
         [](TCheckInput&) {}, "指定的会计期间：200103被冻结，请先设置新凭证会计期间。"},
        {"closed period", "update PubKjqj set jzbz=1 where kjnd='2001' and kjqjxh=3",
         [](TCheckInput&) {}, "指定的会计期间：200103已结账，请先设置正确的会计期间。"},
        {"number before a later-dated smaller one",
         "insert into GL_PZML (gsdm, kjqj, pzly, pzh, pzrq, jsr, srrq, shrq, jzrq) values "
         "(' ', '200103', 'FA', '记账     2', '20010305', '', '', '', '')",
         [](TCheckInput& in) {
             // Number 3 is dated 20010301, but the stored number 2 is dated 20010305, so the dates
             // do not rise with the numbers. Changed has to be set: the next case has the same
             // data without it and passes.
             GLParams().CheckVoucherNumber = true;
             in.Changed = true;
             in.Key.Number = VoucherNumberText("记账", 3);
             in.Date = "20010301";
         },
         "本账套限制：凭证号必须与凭证日期同时递增。"},
        {"an unchanged voucher's order is not checked",
         "insert into GL_PZML (gsdm, kjqj, pzly, pzh, pzrq, jsr, srrq, shrq, jzrq) values "
         "(' ', '200103', 'FA', '记账     2', '20010305', '', '', '', '')",
         [](TCheckInput& in) {
             GLParams().CheckVoucherNumber = true;
             in.Key.Number = VoucherNumberText("记账", 3);
             in.Date = "20010301";
         },
         ""},
        {"no summary", "", [](TCheckInput& in) { in.Lines[0].Summary = " "; },
         " 第 1行 摘要不能为空.\n"},
        {"no account", "",
         [](TCheckInput& in) { in.Lines[1].AccountCell = ""; }, " 第 2行 科目不能为空.\n"},
        {"unknown account", "",
         [](TCheckInput& in) { in.Lines[1].AccountCell = "999"; },
         " 第 2行 科目代码不能为空.\n"},
        {"account not a leaf", "",
         [](TCheckInput& in) { in.Lines[1].AccountCell = "102[银行存款]"; },
         " 第 2行 科目代码为非明细代码.\n"},
        {"department unknown, not a leaf, missing", "",
         [](TCheckInput& in) {
             GLParams().RequiredAuxKinds[0] = true;
             in.Lines[0].AccountCell = "52101[管理费用-折旧费]";
             in.Lines[0].Kinds = "0";
             in.Lines[0].DepartmentCell = "77";
             in.Lines.push_back(Line(3, "x", "52101[管理费用-折旧费]", "0", 5, 0));
             in.Lines.back().DepartmentCell = "02[生产部]";
             in.Lines.push_back(Line(4, "x", "52101[管理费用-折旧费]", "0", 0, 5));
         },
         " 第 1行 部门代码不正确.\n 第 3行 部门代码为非明细代码.\n 第 4行 必须输入部门.\n"},
        {"employee unknown", "",
         [](TCheckInput& in) {
             // The department is valid, so the finding can come from the employee code alone.
             in.Lines[0].AccountCell = "119[其他应收款]";
             in.Lines[0].Kinds = "02";
             in.Lines[0].DepartmentCell = "01[办公室]";
             in.Lines[0].PartnerCell = "009";
         },
         " 第 1行 职员代码不正确.\n"},
        {"foreign currency missing", "",
         [](TCheckInput& in) { in.Lines[0].Kinds = "W"; }, " 第 1行 未输入外币代码.\n"},
        {"no amount at all", "",
         [](TCheckInput& in) { in.Lines.push_back(Line(3, "x", "101[现金]", "", 0, 0)); },
         " 第 3行 借贷方金额,外币金额,数量等不能均为零.\n"},
        {"document number required", "",
         [](TCheckInput& in) {
             GLParams().RequireDocumentNumber = true;
             in.Lines[0].Kinds = "Y";
         },
         " 第 1行 原始单据号不能为空.\n"},
        {"cash flow required, none entered", "",
         [](TCheckInput& in) {
             GLParams().RequiredAuxKinds[4] = true;
             in.Lines[0].Kinds = "X";
         },
         " 第 1行 未输入现金流量数据.\n"},
        {"cash flow not the line's amount", "",
         [](TCheckInput& in) {
             // The details add up to 60 + 30 = 90 against a line of 100, and the message quotes
             // the 90. The detail key marks the line as having entries, unlike in the case before.
             GLParams().RequiredAuxKinds[4] = true;
             in.Lines[0].Kinds = "X";
             in.Lines[0].HasDetailKey = true;
             in.Lines[0].Details = {{'X', "9901", 60}, {'X', "9902", 30}};
         },
         " 第 1行 现金流量合计金额与当前行金额不符，现金为：90\n"},
        {"one line only", "",
         [](TCheckInput& in) {
             // The blank second line is neither counted nor faulted for its missing summary and
             // account. One real line is left, and although 100 then stands against 0, the line
             // count is reported without a balance finding.
             in.Lines.pop_back();
             in.Lines.push_back(Line(2, "", "", "", 0, 0));
         },
         "每张凭证要求2行以上分录\n"},
        {"unbalanced", "", [](TCheckInput& in) { in.Lines[1].Credit = 99.99; },
         "借贷金额不平,请检查."},
        {"type rules", "",
         [](TCheckInput& in) {
             // Rule codes match the beginning of an account code, so 102 catches 10201. The blank
             // second entry of a pair is still printed with its separator, which leaves the space
             // after 521 in the expected text.
             in.Type.Absent = {"102", ""};
             in.Type.Present = {"119", "165"};
             in.Type.Debit = {"521", ""};
         },
         " 第 2行 102为凭证必无科目.\n记账凭证,必有科目:119 165\n记账凭证,借方必有科目:521 \n"},
        {"illegal correspondence",
         "insert into GL_FFKMGX (kmdm, jdfx, ffdykmdm) values ('101', '借', '102')",
         [](TCheckInput& in) { in.Lines[1].Credit = 60; in.Lines.push_back(Line(3, "提现", "165[累计折旧]", "", 0, 40)); },
         "科目102为科目101的非法对应科目. \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ok("begin transaction");
        if (*c.setup) Ok(c.setup);
        Ok("commit transaction");
        // A copy taken before the case changes any parameter. The comparison below is non-fatal,
        // so the parameters and tables are restored even when a case fails.
        const TGLParams saved = GLParams();
        TCheckInput in = Passing();
        c.change(in);
        EXPECT_EQ(CheckVoucherFindings(in), c.findings);
        GLParams() = saved;
        // Clears what setup statements left behind. Without it a closed period would spoil the
        // cases after it, and the voucher that two cases insert would be stored twice.
        Ok("update PubKjqj set syzt='1', jzbz='0' delete from GL_PZML delete from GL_FFKMGX");
    }
}

// Twenty lines lack a summary, more than the text can hold. Rows 3 to 9 give 7 * 22 = 154 bytes
// and rows 10 to 13 give 4 * 23 = 92, together 246. A twelfth finding would make 269, so the text
// ends after eleven whole findings.
TEST_F(VoucherChecks, FindingsStopBeforeTheirTextPasses254Bytes) {
    TCheckInput in = Passing();
    for (int row = 3; row <= 22; ++row) in.Lines.push_back(Line(row, "", "101[现金]", "", 1, 0));
    const std::string text = CheckVoucherFindings(in);
    // Each finding " 第 n行 摘要不能为空." is 22 or 23 bytes with its line feed.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), " 第 3行 摘要不能为空.\n");
    // The limit applies to the GBK length, in which a Chinese character takes two bytes, and not
    // to the size of the string in memory.
    EXPECT_LE(base::GbkLength(text), 254u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11);
}

}  // namespace
}  // namespace common::testing
