/*
 * Tests a voucher in stages and returns the text of the first stage that finds something, so later
 * stages can rely on what earlier ones established. Period and number order come first and each
 * returns a single message; the lines follow, then the balance, the type's account rules and last
 * the illegal correspondences. CheckLines also sorts the lines into debit and credit and collects
 * pointers to them, which CheckCorrespondences uses at the end. The findings gather in one
 * TVoucherFindings, whose emptiness decides whether the next stage runs.
 */
#include "common/vouchers/vouchercheck.h"

#include <cmath>
#include <map>
#include <set>

#include "common/session/datamodulepubvexo.h"
#include "common/session/glcodes.h"
#include "common/session/glparams.h"
#include "common/session/glperiods.h"
#include "common/vouchers/voucherbatch.h"
#include "common/vouchers/vouchernumbers.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/gbk.h"
#include "common/vouchers/vouchertext.h"
#include "platform/base/strutils.h"

namespace common {

namespace {

// The code of a "code[name]" cell and whether it carries a name.
std::string CellCode(const std::string& cell, bool* named = nullptr) {
    std::string code, name;
    const std::size_t bracket = cell.find('[');
    // A name needs a code before the bracket. A cell that starts with "[" is taken whole as the
    // code and counts as unnamed.
    const bool hasName = bracket != std::string::npos && bracket > 0 &&
                         SplitNameAndCode(cell, code, name) && !name.empty();
    if (named) *named = hasName;
    if (bracket == std::string::npos || bracket == 0) return Trimmed(cell);
    return Trimmed(cell.substr(0, bracket));
}

bool Required(char kind) {
    const std::string letters = RequiredAuxKindLetters;
    const std::size_t i = letters.find(kind);
    // The position of the letter in RequiredAuxKindLetters is also its index in RequiredAuxKinds,
    // so both must keep the same order. A letter outside the list is never required.
    return i != std::string::npos && GLParams().RequiredAuxKinds[i];
}

// The part of the kinds before ";".
std::string KindLetters(const std::string& kinds) { return kinds.substr(0, kinds.find(';')); }

bool Has(const std::string& letters, char kind) {
    return letters.find(kind) != std::string::npos;
}

std::string AmountText(double value) {
    // Sums are compared as text in the configured decimals, so binary rounding remainders below
    // the last decimal do not matter.
    return base::FormatFloat("0." + std::string(GLParams().AmountDecimals, '0'), value);
}

// A coded cell of kind 0, 1 or 3: unknown (no name), not a leaf, or missing when required.
void CheckCodedCell(TVoucherFindings& f, int row, const std::string& cell, char kind,
                    const char* wrong, const char* notLeaf, const char* missing) {
    if (Trimmed(cell).empty()) {
        // An empty cell ends the check here: it is a finding only for a required kind, and the
        // name and leaf tests would be meaningless.
        if (Required(kind)) f.Add(row, missing);
        return;
    }
    bool named = false;
    const std::string code = CellCode(cell, &named);
    if (!named)
        f.Add(row, wrong);
    else if (notLeaf && !IsLeafCode(code, kind))
        f.Add(row, notLeaf);
}

std::string FirstLevel(const std::string& code) {
    // The first level's length comes from the account code structure, with 3 as fallback: "10201"
    // then gives "102". A shorter code is returned whole.
    int h = GLCodeLevelLength('K', 1);
    if (h <= 0) h = 3;
    return code.substr(0, std::min<std::size_t>(code.size(), h));
}

bool OneOf(const std::string& prefix, const std::array<std::string, 2>& pair) {
    // Blank entries are skipped, so a pair with only one code filled in works by that code alone.
    for (const std::string& rule : pair)
        if (!Trimmed(rule).empty() && Trimmed(rule) == prefix) return true;
    return false;
}

bool PairEmpty(const std::array<std::string, 2>& pair) {
    return Trimmed(pair[0]).empty() && Trimmed(pair[1]).empty();
}

void CheckLines(const TCheckInput& in, TVoucherFindings& f, int& debitLines, int& creditLines,
                std::vector<const TCheckLine*>& counted) {
    // The account cell of the row above, kept so that a run of rows with the same account is
    // tested for a leaf code, and reported, once.
    std::string accountAbove;
    for (const TCheckLine& line : in.Lines) {
        // Blank rows yield no finding and count on neither side, but they still replace the
        // account above.
        if (line.Blank()) {
            accountAbove = line.AccountCell;
            continue;
        }
        const int row = line.Row;
        const std::string kinds = KindLetters(line.Kinds);
        if (Trimmed(line.Summary).empty()) f.Add(row, "摘要不能为空.");
        bool named = false;
        const std::string account = CellCode(line.AccountCell, &named);
        if (account.empty())
            f.Add(row, "科目不能为空.");
        else if (!named)
            f.Add(row, "科目代码不能为空.");
        else if (line.AccountCell != accountAbove && !IsLeafCode(account, 'K'))
            f.Add(row, "科目代码为非明细代码.");
        accountAbove = line.AccountCell;
        if (Has(kinds, '0'))
            CheckCodedCell(f, row, line.DepartmentCell, '0', "部门代码不正确.",
                           "部门代码为非明细代码.", "必须输入部门.");
        if (Has(kinds, '1'))
            CheckCodedCell(f, row, line.ProjectCell, '1', "项目代码不正确.",
                           "项目代码为非明细代码.", "必须输入项目.");
        if (Has(kinds, '2'))
            CheckCodedCell(f, row, line.PartnerCell, '2', "职员代码不正确.", nullptr,
                           "必须输入职员.");
        if (Has(kinds, '3'))
            CheckCodedCell(f, row, line.PartnerCell, '3', "单位代码不正确.",
                           "单位代码为非明细代码.", "必须输入往来单位.");
        if (Has(kinds, 'W') && Trimmed(line.Currency).empty()) f.Add(row, "未输入外币代码.");
        // Each line counts on one side at most, and the debit is looked at first. A line with
        // neither debit nor credit but a foreign amount or quantity counts as debit, or as credit
        // when its kinds hold '~'. A line with no value at all is reported and not counted.
        if (line.Debit != 0) {
            ++debitLines;
            counted.push_back(&line);
        } else if (line.Credit != 0) {
            ++creditLines;
            counted.push_back(&line);
        } else if (line.ForeignAmount == 0 && line.Quantity == 0) {
            f.Add(row, "借贷方金额,外币金额,数量等不能均为零.");
        } else {
            (Has(kinds, '~') ? creditLines : debitLines)++;
            counted.push_back(&line);
        }
        if (GLParams().RequireDocumentNumber &&
            (Has(kinds, '3') || Has(kinds, 'Y') || Has(kinds, '2')) &&
            Trimmed(line.DocumentNo).empty())
            f.Add(row, "原始单据号不能为空.");
        const std::string custom = GLParams().CustomAuxKinds;
        // Without a detail key a required kind can only be reported as missing; with one, the
        // details are added up by kind and compared with the line.
        if (!line.HasDetailKey) {
            if (Has(kinds, 'X') && Required('X')) f.Add(row, "未输入现金流量数据.");
            for (char k = '4'; k <= '7'; ++k)
                if (Has(kinds, k) && Required(k))
                    f.Add(row, "未输入" + GLParams().CustomAuxNames[k - '4'] + "数据.");
        } else {
            std::map<char, double> sums;
            for (const TVoucherDetail& d : line.Details) {
                if (!IsLeafCode(d.Code, d.Kind))
                    f.Add(row, "现金/辅助代码：" + d.Code + " 为非明细代码");
                sums[d.Kind] += d.Amount;
            }
            const double amount = LineSplitAmount(line);
            // Details of 60 and 40 fit a line of 100. The small tolerance absorbs rounding from
            // adding doubles, and a required kind without details sums to 0 and so differs from a
            // nonzero amount.
            auto differs = [&](double sum) { return std::fabs(sum - amount) > 1e-9; };
            if (Has(kinds, 'X') && Required('X') && differs(sums['X']))
                f.Add(row, "现金流量合计金额与当前行金额不符，现金为：" +
                               base::FloatToStr(sums['X']));
            for (char k = '4'; k <= '7'; ++k)
                if (Has(kinds, k) && Required(k) && differs(sums[k]))
                    f.Add(row, GLParams().CustomAuxNames[k - '4'] +
                                   "合计金额与当前行金额不符，合计金额：" +
                                   base::FloatToStr(sums[k]));
        }
    }
}

void CheckTypeRules(const TCheckInput& in, TVoucherFindings& f) {
    const TVoucherTypeRules& t = in.Type;
    // A pair without codes counts as fulfilled from the start; otherwise one matching line is
    // enough to fulfil it.
    bool present = PairEmpty(t.Present), debit = PairEmpty(t.Debit),
         credit = PairEmpty(t.Credit);
    for (const TCheckLine& line : in.Lines) {
        const std::string account = CellCode(line.AccountCell);
        if (account.empty()) continue;
        const std::string prefix = FirstLevel(account);
        // A forbidden account is reported at its own row, while the required ones can be judged
        // only after the whole voucher has been read.
        if (OneOf(prefix, t.Absent)) f.Add(line.Row, prefix + "为凭证必无科目.");
        if (OneOf(prefix, t.Present)) present = true;
        if (line.Debit != 0 && OneOf(prefix, t.Debit)) debit = true;
        if (line.Credit != 0 && OneOf(prefix, t.Credit)) credit = true;
    }
    const std::string name = Trimmed(t.ShortName);
    auto rule = [&](const char* what, const std::array<std::string, 2>& pair) {
        f.AddVoucher(name + what + Trimmed(pair[0]) + " " + Trimmed(pair[1]));
    };
    if (!present) rule("凭证,必有科目:", t.Present);
    if (!debit) rule("凭证,借方必有科目:", t.Debit);
    if (!credit) rule("凭证,贷方必有科目:", t.Credit);
}

void CheckCorrespondences(const std::vector<const TCheckLine*>& counted, int debitLines,
                          int creditLines, TVoucherFindings& f) {
    // Accounts can be paired only when one side has a single line: one debit against three credits
    // is checked, two against two is not. With one line on each side the debit is the single one.
    if (debitLines != 1 && creditLines != 1) return;
    const bool debitSingle = debitLines == 1;
    const TCheckLine* single = nullptr;
    std::set<std::string> others;
    for (const TCheckLine* line : counted) {
        // This must sort lines into sides as CheckLines does, otherwise the single line would not
        // match the counts passed in.
        const bool isDebit = line->Debit != 0 || (line->Credit == 0 && !Has(KindLetters(line->Kinds), '~'));
        const std::string account = CellCode(line->AccountCell);
        if (isDebit == debitSingle && !single)
            single = line;
        else if (!account.empty())
            others.insert(FirstLevel(account));
    }
    if (!single || others.empty()) return;
    const std::string s = FirstLevel(CellCode(single->AccountCell));
    std::string list;
    for (const std::string& o : others) list += (list.empty() ? "" : ",") + base::QuotedStr(o);
    try {
        // A forbidden pair may be stored with either account in kmdm, so both directions are asked
        // for, and the offending account is whichever column does not hold the single one.
        data::TClientDataSet& rows = TDataModuleDataPubVexo::Instance().Query(
            "select kmdm, ffdykmdm from GL_FFKMGX where (kmdm=" + base::QuotedStr(s) +
            " and ffdykmdm in (" + list + ")) or (ffdykmdm=" + base::QuotedStr(s) +
            " and kmdm in (" + list + "))");
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const std::string kmdm = FieldText(rows, "kmdm");
            const std::string offending = kmdm == s ? FieldText(rows, "ffdykmdm") : kmdm;
            f.Append("科目" + offending + "为科目" + s + "的非法对应科目. \n");
            // Append has no limit of its own, so the loop stops here once the text passes 240 GBK
            // bytes.
            if (base::GbkLength(f.Text()) > 240) break;
        }
        rows.Close();
    } catch (const base::Exception&) {
        TDataModuleDataPubVexo::Instance().ClientDataSetPub.Close();
        // The failure becomes a finding, so a voucher whose correspondences could not be read does
        // not pass.
        f.Append("在检查非法对应科目关系时，出现连接错误. ");
    }
}

}  // namespace

// Foreign amount and quantity are not looked at, so a row holding nothing else counts as blank.
bool TCheckLine::Blank() const {
    return Trimmed(Summary).empty() && Trimmed(AccountCell).empty() && Debit == 0 &&
           Credit == 0;
}

double LineSplitAmount(const TCheckLine& line) {
    if (line.Debit != 0) return line.Debit;
    if (line.Credit != 0) return line.Credit;
    if (line.ForeignAmount != 0) return line.ForeignAmount;
    return line.Quantity;
}

void TVoucherFindings::Add(int row, const std::string& message) {
    const std::string finding =
        row > 0 ? " 第 " + std::to_string(row) + "行 " + message : message;
    // A finding that does not fit is dropped whole, yet later ones are still tried: at 250 bytes
    // one of 8 is left out and one of 4 still goes in.
    if (base::GbkLength(text_) + base::GbkLength(finding) > 254) return;
    text_ += finding + "\n";
}

bool ReadVoucherTypeRules(const std::string& shortName, TVoucherTypeRules& rules) {
    // The company is the session's, not one taken from a voucher key. When no row is found, the
    // caller's rules stay as they were.
    data::TClientDataSet& row = TDataModuleDataPubVexo::Instance().Query(
        "select * from GL_PZLX where gsdm=" + base::QuotedStr(GLParams().CompanyCode) +
        " and pzlxjc=" + base::QuotedStr(Trimmed(shortName)));
    const bool found = !row.IsEmpty();
    if (found) {
        rules.ShortName = FieldText(row, "pzlxjc");
        rules.FullName = FieldText(row, "pzlxmc");
        rules.Debit = {FieldText(row, "pzjfkm_1"), FieldText(row, "pzjfkm_2")};
        rules.Credit = {FieldText(row, "pzdfkm_1"), FieldText(row, "pzdfkm_2")};
        rules.Present = {FieldText(row, "pzbykm_1"), FieldText(row, "pzbykm_2")};
        rules.Absent = {FieldText(row, "pzbwkm_1"), FieldText(row, "pzbwkm_2")};
    }
    row.Close();
    return found;
}

std::string CheckVoucherFindings(const TCheckInput& in) {
    const TGLParams& gl = GLParams();
    const std::string& period = in.Key.Period;
    if (period < gl.BeginPeriod)
        return "指定的会计期间：" + period + "应在启用会计期间之后，请先设置正确的会计期间。";
    const int state = PeriodState(period);
    if (state == 2 || state == 3)
        return "指定的会计期间：" + period + "被冻结，请先设置新凭证会计期间。";
    if (state == 10) return "指定的会计期间：" + period + "已结账，请先设置正确的会计期间。";
    // Only a changed voucher is compared with its neighbours, and only when the parameter asks for
    // it, which saves a server query otherwise.
    if (gl.CheckVoucherNumber && in.Changed) {
        try {
            if (VoucherDateOrderConflicts(in.Key.Company, period, in.Key.Source, in.Key.Number,
                                          in.Date) > 0)
                return "本账套限制：凭证号必须与凭证日期同时递增。";
        } catch (const base::Exception&) {
            // The exception left VoucherDateOrderConflicts before its own Close, so the dataset is
            // closed here. The voucher is refused because its order could not be established.
            TDataModuleDataPubVexo::Instance().ClientDataSetPub.Close();
            return "检查凭证号是否与日期同时递增时发生意外错误，请退出重试。";
        }
    }
    TVoucherFindings f;
    int debitLines = 0, creditLines = 0;
    std::vector<const TCheckLine*> counted;
    CheckLines(in, f, debitLines, creditLines, counted);
    // Only lines that carry a value count towards the two, so a row with text but no amounts does
    // not help.
    if (debitLines + creditLines < 2) f.AddVoucher("每张凭证要求2行以上分录");
    if (!f.Empty()) return f.Text();
    double debit = 0, credit = 0;
    for (const TCheckLine& line : in.Lines) {
        debit += line.Debit;
        credit += line.Credit;
    }
    // Reached only when every line passed. Debits of 0.1 and 0.2 against a credit of 0.3 both read
    // "0.30" with two decimals and balance.
    if (AmountText(debit) != AmountText(credit)) return "借贷金额不平,请检查.";
    CheckTypeRules(in, f);
    if (!f.Empty()) return f.Text();
    CheckCorrespondences(counted, debitLines, creditLines, f);
    return f.Text();
}

}  // namespace common
