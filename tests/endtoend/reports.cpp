// The statistics reports of both clients on the scenario's books after its two months: every
// report of the report menus chosen as the clerk chooses it, its conditions answered, its window
// filled and printed to a PDF; five reports' figures read back and held against sums worked out
// from the cards and wages the scenario typed.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/base/formatting.h"
#include "tests/endtoend/scenario.h"

namespace endtoend {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// One report as the clerk reaches it: the menu command, the steps of its condition dialog (a
// block of the script, empty where the command opens the window at once), the window, the
// steps that fill it, and the title its print carries; a report of what the books do not hold
// (a write-off, a card depreciated to its end) shows its message and prints nothing.
struct TReportRoad {
    const char* command;
    const char* dialog;
    const char* window;
    const char* fill;
    const char* title;
    const char* print = "SpeedItemPrint";
};

// The fixed-asset reports the menu shows, in its order, on the third month's first day: {year}
// stands for the books' year; the cards were typed in the first month, the additions and
// changes made in the second. The original data list is never shown.
const std::vector<TReportRoad>& AssetReports() {
    static const std::vector<TReportRoad> roads = {
        {"NZZ", "form FormGdzcZzTj\n  set SpinEditYear {year}\n  click BitBtnOk\n", "FormGdzcZz", "",
         "固定资产总账"},
        {"NYWMXZ", "form FormSelectYwMxzTj\n  set ComboEditZcdm 02001\n  click BitBtnOk\n",
         "FormGdzcYwMxz", "", "固定资产业务明细账"},
        {"NFLMXZ", "form FormSelectFlMxzTj\n  click BitBtnOk\n", "FormGdzcflmxz", "", "固定资产分类明细账"},
        {"NJZGCFX", "form FormGdzcJzgcFxbTj\n  click BitBtnOk\n", "FormGdzcJzgcFxb", "",
         "固定资产价值构成分析表"},
        {"NBMGC", "form FormGdzcBmgcYlbTj\n  click BitBtnOk\n", "FormGdzcBmgcYlb", "",
         "固定资产部门构成一览表"},
        {"Nsyzkylb", "form FormGdzcSyzkYlbTj\n  click BitBtnOk\n", "FormGdzcSyzkYlb", "",
         "固定资产使用状况一览表"},
        {"NLBGC", "form FormGdzcLbgcYlbTj\n  click BitBtnOk\n", "FormGdzcLbgcYlb", "",
         "固定资产类别构成一览表"},
        {"N_MXYLB", "", "FormGdzcMxylb", "  set ComboEditLb 02\n  click SpeedItemRefresh\n",
         "固定资产卡片明细一览表"},
        {"N23", "form FormGdzcSYBmgcYlbTj\n  click BitBtnOk\n", "FormGdzcSYBmgcYlb", "",
         "固定资产使用部门构成一览表"},
        {"Nzjylb", "form FormZjjtMxbTj\n  set SpinEditmonth 2\n  click BitBtnOk\n", "FormGdzcJZjYlb", "",
         "固定资产及折旧一览表"},
        {"Nzjjsmxb", "form FormZjjtMxbTj\n  set SpinEditmonth 2\n  click BitBtnOk\n", "FormGdzcZjJtMxz", "",
         "固定资产折旧计提明细表"},
        {"N30", "", "FormZJMXB2", "  select ComboBoxBM 所有部门\n", "固定资产折旧计提明细表(二)"},
        {"NSyqk", "form FormGdzcSyqkTjbTj\n  click BitBtnOk\n", "FormGdzcSyqkTjb", "", "固定资产使用情况统计表"},
        {"NZJQK", "form FormGdzczjqkTjbTj\n  set SpinEditstarMonth 1\n  click BitBtnOk\n",
         "FormBmGdzcZjqkTjb", "", "固定资产增减情况统计表"},
        {"N", "form FormGDZCLJPJBTJ\n  set SpinEditStartMonth 1\n  click Button1\n", "FormGDZCLJPJB", "",
         "固定资产累计平均统计表"},
        {"N21", "", "FormGdzcZJTimeTJB", "  click SpeedItemRefresh\n", "固定资产折旧时间统计表"},
        {"N24", "form FormGdzcZXTjbTj\n  click BitBtnOk\n  click BitBtnCancel\n", "", "", ""},
        {"N25", "", "FormGdzcZJWCTJB", "  click SpeedItemRefresh\n", "", ""},
        {"N33", "", "FormGDZCYZZJQKTJB", "  set SpineditStarMonth 1\n  click SpeedItemRefresh\n",
         "固定资产原值增减情况统计表"},
        {"N44", "", "FormGDZCLJZJZJQKTJB", "  set SpineditStarMonth 1\n  click SpeedItemRefresh\n",
         "固定资产累计折旧增减情况统计表"},
        {"N34", "", "FormGDZCBMZJTJB", "  click SpeedItemRefresh\n", "固定资产部门折旧情况统计表"},
        {"N41", "", "FormGDZCInput", "  set SEMonth 1\n  click SpeedItemRefresh\n", "固定资产原始卡片录入一览表"},
        {"N42", "", "FormGDZCAddYLB", "  set SEMonth 2\n  click SpeedItemRefresh\n", "固定资产新增卡片录入一览表"},
        {"N43", "form FormGdzcLbHZbTj\n  click BitBtnOk\n", "FormGdzcLbHZb", "", "固定资产类别汇总统计表"},
        {"N49", "", "FormGDZCZJBDB", "  click SpeedItemRefresh\n", "固定资产增减变动表"},
        {"N61", "", "FormGDZCYZMXB", "  click SpeedItemRefresh\n", "固定资产类别部门原值明细表"},
        {"N59", "", "FormLBTJB_Y", "  click SpeedItemRefresh\n", "固定资产类别年统计表"},
    };
    return roads;
}

// The payroll's reports the menu shows, in its order, on the open second run (the bank pay-out
// list and the department item window are hidden); the budget subjects' summary says that the
// books keep no budget subject, and is cancelled.
const std::vector<TReportRoad>& PayrollReports() {
    static const std::vector<TReportRoad> roads = {
        {"NGZFFB", "form FormGzFfbTj\n  click BitBtnOk\n", "FormGzFfb", "", "工资发放表"},
        {"NGZT", "form FormGzTtj\n  click BitBtnOk\n", "FormGzt", "", "职员姓名"},
        {"NZGGZMEB", "form FormFQQD\n  click BitBtnOK\n", "FormZGGZMEB", "", "部门分钱清单"},
        {"NZYGZTZ", "form FormZyGzTzTj\n  set WEditbm 001\n  click BitBtnOk\n", "FormZyGzTz", "", "职员工资台账"},
        {"NHZTJ", "", "FormGZHZTJB", "  click refresh\n", "工资汇总统计表"},
        {"NTSFX",
         "form FormSQL\n  select ListBox1 bmmc 部门名称\n  click ButtonAdd\n  select ListBox1 sfhj 实发合计\n"
         "  click MenuSum\n  click BitBtnOk\nform FormPageSet\n  click ButtonOk\n",
         "FormTSB", "", "工资透视分析表", "MFile_Print"},
        {"NGZYDFXB", "form FormGZYDFXBTJ\n  select ComboBoxXMmc 基本工资\n  click BitBtnOk\n", "FormGZYDFXB", "",
         "工资异动分析表"},
        {"NGZTJB", "form FormGzFfbTj\n  click BitBtnOk\n", "FormGzTjb", "", "项目工资统计表"},
        {"NBMLBGZGC", "form FormGzFfbTj\n  click BitBtnOk\n", "FormBmLbGzGCFxb", "", "部门类别工资一览表"},
        {"NBmGzHzb", "form FormGzFfbTj\n  click BitBtnOk\n", "FormBmGzHZb", "", "部门工资汇总表"},
        {"NZyLxGzHzb", "form FormGzFfbTj\n  click BitBtnOk\n", "FormZyLxGzHZb", "", "职员类型工资汇总表"},
        {"NXMBMGZDB", "form FormFfndCSTj\n  click BitBtnOk\n", "FormXmBmgzdbfxb", "", "项目部门工资构成分析表"},
        {"NXMFX", "form FormXmBmLbgyfxbTj\n  click BitBtnOk\n", "FormXmBmLbgyfxb", "", "职员项目工资统计表"},
        {"NXMBMFX", "form FormFfndCSTj\n  click BitBtnOk\n", "FormXmBmgyFxb", "", "项目部门工资统计表"},
        {"NXMLBFX", "form FormFfndCSTj\n  click BitBtnOk\n", "FormXmLbgyfxb", "", "项目类别工资统计表"},
        {"NBMGZZZ", "form FormBmGzZzFxbTj\n  click BitBtnOk\n", "FormBmGzZzFxb", "", "部门工资增长分析表"},
        {"NYSKMDWHZB", "form yskmdwhzbloadForm\n  click BitBtnOk\n  click BitBtnCancel\n", "", "", ""},
        {"NRYBDQKFXB", "form FormRYBDQKFXBTJ\n  click BitBtnOk\n", "FormRYBDQKFXB", "", "人员变动情况分析表"},
        {"NHZLBGZTJ", "form FormFfndCSTj\n  click BitBtnOk\n", "FormJTHzLbGzTjb", "", "汇总类别工资统计表"},
        {"NGZHZBDB", "form FormGZHZBDBTJ\n  set mwComboTreeDept 01 厂办\n  click BitBtnOk\n", "FormGZHZBDB", "",
         "工资汇总变动表"},
        {"NZYXXBD", "", "Form_zyxxbd", "", "职员信息变动情况表"},
    };
    return roads;
}

std::string Replaced(std::string text, const std::string& key, const std::string& value) {
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

// Where a report's PDF goes: beside the pictures, for whoever looks.
std::string ReportPdf(const std::string& command) {
    return ::testing::TempDir() + "endtoend-report-" + command + ".pdf";
}

// The steps of a client's reports: each command chosen from the menu, then its dialog, its
// window filled, pictured and printed.
std::string ReportSteps(const std::vector<TReportRoad>& roads, const std::string& year) {
    std::string steps;
    for (const TReportRoad& road : roads) {
        steps += "idle\n  note command " + std::string(road.command) + "\n  click " + road.command + "\n" +
                 Replaced(road.dialog, "{year}", year);
        if (!*road.window) continue;
        steps += "window " + std::string(road.window) + "\n" + road.fill;
        steps += "  grab " + Shot(std::string("report-") + road.command) + "\n";
        if (*road.print) steps += "  file " + ReportPdf(road.command) + "\n  click " + road.print + "\n";
    }
    return steps;
}

// The text of a report's PDF, laid out as printed.
std::string PrintedText(const std::string& folder, const std::string& command) {
    const std::string pdf = ReportPdf(command);
    EXPECT_TRUE(std::filesystem::exists(pdf)) << command << " printed no " << pdf;
    const auto text = testsupport::RunProgram({Tool("pdftotext"), "-layout", pdf, "-"}, folder);
    EXPECT_EQ(text.status, 0) << command << ": " << text.err;
    return text.out;
}

// A printed line as words: the layout's runs of blanks as one.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Each expected line begins a printed line, in their order (a printed line may go on with
// columns the check leaves aside).
void ExpectLinesInOrder(const std::string& text, const std::vector<std::string>& expected) {
    std::istringstream in(text);
    std::size_t next = 0;
    for (std::string line; next < expected.size() && std::getline(in, line);) {
        const std::vector<std::string> have = Words(line), want = Words(expected[next]);
        if (have.size() >= want.size() && std::equal(want.begin(), want.end(), have.begin())) ++next;
    }
    EXPECT_EQ(next, expected.size()) << "missing from the print: "
                                     << (next < expected.size() ? expected[next] : "") << "\n" << text;
}

// The cards as the third month opens: the originals typed, the two additions, the value
// increase and the transfer of the second month; whether each is in use.
struct TCardNow {
    std::string category, department;
    double value;
    bool inUse;
};
std::vector<TCardNow> CardsNow() {
    std::vector<TCardNow> cards;
    for (const TOriginalCard& card : OriginalCards) {
        TCardNow now{card.category, card.department, double(card.value), true};
        for (const TCardChange& change : CardChanges) {
            if (std::string(change.card) != card.name) continue;
            if (std::string(change.kind) == "原值增加") now.value = std::stod(change.typed);
            if (std::string(change.kind) == "部门转移") now.department = change.picked;
            if (std::string(change.kind) == "使用状况变动") now.inUse = std::string(change.picked) != "2";
        }
        cards.push_back(now);
    }
    for (const TNewCard& card : NewCards) cards.push_back({card.category, card.department, double(card.value), true});
    return cards;
}

std::string Amount(double value) {
    return base::FormatFloat("#,##0.00", value);
}

// The three card reports: by category and department, by department and category, by usage
// state; each line the count of cards and their original value.
void ExpectTheCardFigures(const std::string& byCategory, const std::string& byDepartment,
                          const std::string& byUsage) {
    const std::vector<TCardNow> cards = CardsNow();
    struct TSum {
        int count = 0;
        double value = 0;
        void Add(const TCardNow& card) { ++count, value += card.value; }
        std::string Text() const { return std::to_string(count) + " " + Amount(value); }
    };
    const auto codeName = [](const auto& rows, const std::string& code) {
        for (const auto& row : rows)
            if (code == row.code) return code + " " + row.name;
        return code;
    };
    std::map<std::string, std::map<std::string, TSum>> categoryDepartment, departmentCategory;
    std::map<std::string, TSum> category, department;
    TSum all, inUse, idle;
    for (const TCardNow& card : cards) {
        categoryDepartment[card.category][card.department].Add(card);
        departmentCategory[card.department][card.category].Add(card);
        category[card.category].Add(card);
        department[card.department].Add(card);
        all.Add(card);
        (card.inUse ? inUse : idle).Add(card);
    }
    std::vector<std::string> lines;
    for (const auto& [c, departments] : categoryDepartment) {
        lines.push_back(codeName(Categories, c));
        for (const auto& [d, sum] : departments) lines.push_back(codeName(Departments, d) + " " + sum.Text());
        lines.push_back("合计 " + category[c].Text());
    }
    lines.push_back("总计 " + all.Text());
    ExpectLinesInOrder(byCategory, lines);
    lines.clear();
    for (const auto& [d, categories] : departmentCategory) {
        lines.push_back(codeName(Departments, d));
        for (const auto& [c, sum] : categories) lines.push_back(codeName(Categories, c) + " " + sum.Text());
        lines.push_back("合计 " + department[d].Text());
    }
    ExpectLinesInOrder(byDepartment, lines);
    ExpectLinesInOrder(byUsage, {"1001在用 " + Amount(inUse.value), "2未使用 " + Amount(idle.value),
                                 "合计 " + Amount(all.value)});
}

// The two wage summaries of the open run: by department the head count, the base and the post
// pay; by employee type the gross, the deductions and the net pay.
void ExpectTheWageFigures(const std::string& byDepartment, const std::string& byType) {
    struct TSum {
        int people = 0;
        double base = 0, post = 0, gross = 0, deductions = 0, net = 0;
    };
    std::map<std::string, TSum> departments, types;
    TSum all;
    for (const TEmployee& e : Employees()) {
        const TPay pay = PayOfRun(e, 2);
        for (TSum* sum : {&departments[e.department], &types[e.type], &all}) {
            ++sum->people;
            sum->base += e.base, sum->post += e.post;
            sum->gross += pay.gross, sum->deductions += pay.deductions, sum->net += pay.net;
        }
    }
    std::vector<std::string> lines;
    for (const TDepartment& d : Departments) {
        const TSum& sum = departments[d.code];
        lines.push_back(std::string(d.code) + " " + d.name + " " + std::to_string(sum.people) + " " +
                        Amount(sum.base) + " " + Amount(sum.post));
    }
    lines.push_back("合计 " + std::to_string(all.people) + " " + Amount(all.base) + " " + Amount(all.post));
    ExpectLinesInOrder(byDepartment, lines);
    lines.clear();
    for (const TEmployeeType& type : EmployeeTypes) {
        const TSum& sum = types[type.code];
        lines.push_back(std::string(type.code) + " " + type.name + " " + Amount(sum.gross) + " " + Amount(sum.deductions) +
                        " " + Amount(sum.net));
    }
    lines.push_back("合计 " + Amount(all.gross) + " " + Amount(all.deductions) + " " + Amount(all.net));
    ExpectLinesInOrder(byType, lines);
}

}  // namespace

void BothCycles::OpenEveryReport() {
    const std::string year = Scalar("zw0001", "select substring(rq, 1, 4) from FA_rq");
    const auto assets = AssetDesk(ReportSteps(AssetReports(), year));
    ASSERT_EQ(assets.status, 0) << assets.err;
    EXPECT_THAT(assets.err, Not(HasSubstr("modal:")));
    // What the books do not hold is said: no card written off or depreciated to its end (at
    // the window's opening and at its refresh), and, as the windows open on the third month,
    // no change of value, original card or addition in it until the clerk asks for the months
    // that have them.
    EXPECT_THAT(Messages(assets.err),
                ElementsAre("选择期间内没有已注销的固定资产", "本期间,没有已计提完的固定资产",
                            "本期间,没有已计提完的固定资产", "选择期间内没有数据。", "本期间没有增加原始卡片",
                            "本期间没有新增资产"));
    const std::string closed = Scalar("zw0001", "select max(jzdate) from GZ_Month");
    const auto payroll = PayDesk(ReportSteps(PayrollReports(), year), false,
                                 base::DateToYmd(base::YmdToDate(closed) + 1));
    ASSERT_EQ(payroll.status, 0) << payroll.err;
    EXPECT_THAT(payroll.err, Not(HasSubstr("modal:")));
    // The books keep no budget subject.
    EXPECT_THAT(Messages(payroll.err), ElementsAre("请选择预算科目!"));
    std::map<std::string, std::string> printed;
    for (const auto* roads : {&AssetReports(), &PayrollReports()})
        for (const TReportRoad& road : *roads)
            if (*road.print && *road.window) {
                SCOPED_TRACE(road.command);
                printed[road.command] = PrintedText(programs_.Folder(), road.command);
                EXPECT_THAT(printed[road.command], HasSubstr(road.title));
            }
    ExpectTheCardFigures(printed["NLBGC"], printed["NBMGC"], printed["Nsyzkylb"]);
    ExpectTheWageFigures(printed["NBmGzHzb"], printed["NZyLxGzHzb"]);
}

}  // namespace endtoend
