/*
 * Loads an operator's function rights into the session and answers questions about data rights and
 * wage items in use. Function rights travel from the database as names; the catalogue turns each
 * name into the index of a flag in gvGNQX, which is what TPaySession::Right reads. Data rights
 * stay in the database, and BuildRightsFilter only writes the condition that applies them, using
 * the mode letters that ApplyOperatorRights has stored. The selects reuse shared data sets, so
 * each result is read and closed before the next one is opened.
 */
#include "paydesk/session/rights.h"

#include <array>

#include "common/session/datamodulepubvexo.h"
#include "paydesk/session/datamoduleclient.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"

namespace paydesk {

namespace {

// The position of a name is its index in gvGNQX, so inserting, removing or reordering entries
// would shift the meaning of the flags after them. The texts must equal GL_GN.gnscript character
// for character, or the right is never switched on.
const std::array<std::string, FunctionRightCount> Catalogue = {
    "(工资)工资类别_编辑",            // 0
    "(工资)工资类别_进入",            // 1
    "(工资)职员类型_编辑",            // 2
    "(工资)职员类型_查阅",            // 3
    "(工资)部门信息_编辑",            // 4
    "(工资)部门信息_查阅",            // 5
    "(工资)职员信息_编辑",            // 6
    "(工资)职员信息_查阅",            // 7
    "(工资)银行信息_编辑",            // 8
    "(工资)银行信息_查阅",            // 9
    "(工资)银行代发_编辑",            // 10
    "(工资)银行代发_查阅",            // 11
    "(工资)个调税计税方法_编辑",      // 12
    "(工资)个调税计税方法_查阅",      // 13
    "(工资)工资项目_编辑",            // 14
    "(工资)工资项目_查阅",            // 15
    "(工资)帐套参数_编辑",            // 16
    "(工资)帐套参数_查阅",            // 17
    "(工资)工资数据_编辑",            // 18
    "(工资)工资数据_查阅",            // 19
    "(工资)尾数恢复_计算",            // 20
    "(工资)职工工资面额表_计算",      // 21
    "(工资)自定义帐表_编辑",          // 22
    "(工资)自定义帐表_查阅",          // 23
    "(工资)费用分摊_编辑",            // 24
    "(工资)费用分摊_查阅",            // 25
    "(工资)凭证_编制",                // 26
    "(工资)凭证_编辑",                // 27
    "(工资)期末结帐",                 // 28
    "(工资)邮件箱",                   // 29
    "(工资)操作员管理",               // 30
    "(工资)操作日志",                 // 31
    "(工资)数据引入引出",             // 32
    "(工资)部门工资项目设置_编辑",    // 33
    "(工资)部门工资项目设置_查阅",    // 34
    "(工资)职员信息变动表_查阅",      // 35
    "(工资)工资异动分析表_查阅",      // 36
    "(工资)人员变动情况分析表_查阅",  // 37
    "(工资)分摊类型设置_编辑",        // 38
    "(工资)分摊类型设置_查阅",        // 39
    "(工资)工资发放条_查阅",          // 40
    "(工资)工资条_查阅",              // 41
    "(工资)职员工资台帐_查阅",        // 42
    "(工资)项目工资统计表_查阅",      // 43
    "(工资)部门类别工资一览表_查阅",  // 44
    "(工资)部门工资构成分析表_查阅",  // 45
    "(工资)职员项目工资统计表_查阅",  // 46
    "(工资)项目部门工资统计表_查阅",  // 47
    "(工资)项目类别工资统计表_查阅",  // 48
    "(工资)部门工资增长分析表_查阅",  // 49
    "(工资)银行代发工资一览表_查阅",  // 50
    "(工资)个调税扣缴申报表_查阅",    // 51
    "(工资)部门工资汇总表_查阅",      // 52
    "(工资)职员类型工资汇总表_查阅",  // 53
    "(工资)预算科目单位汇总表_查阅",  // 54
    "(工资)汇总类别工资统计表_查阅",  // 55
    "(工资)工资项目汇总表_查阅",      // 56
    "(工资)工资发放汇总表_查阅",      // 57
    "(工资)凭证箱_查阅",              // 58
    "(工资)集团公司",                 // 59
    "(工资)公司资料定义",             // 60
    "(工资)设定公司",                 // 61
    "(工资)集团报表",                 // 62
    "(工资)工资项公式定义_查阅",      // 63
    "(工资)工资项公式定义_编辑",      // 64
    "(工资)个调税计算_编辑",          // 65
    "(工资)工资汇总变动表_查阅",      // 66
    "",                               // 67
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// All selects made through this function share ClientDataSetStaticPub: a second one replaces the
// rows of the first, even through a reference obtained earlier.
TSelect StaticPubSelect() {
    return [](const std::string& sql) -> data::TClientDataSet& {
        return TDataModuleClient::Select(TDataModuleClient::Instance().ClientDataSetStaticPub, sql);
    };
}

// An index outside the catalogue raises std::out_of_range; a negative one does too, as it becomes
// a huge unsigned number.
const std::string& FunctionRightName(int index) {
    return Catalogue.at(static_cast<std::size_t>(index));
}

int FunctionRightIndex(const std::string& gnscript) {
    // Without this test an empty name would match the nameless last entry and switch on its flag.
    if (gnscript.empty()) return -1;
    for (int i = 0; i < FunctionRightCount; ++i)
        if (Catalogue[static_cast<std::size_t>(i)] == gnscript) return i;
    return -1;
}

void ApplyOperatorRights(int operatorID) {
    ApplyOperatorRights(Session(), operatorID, StaticPubSelect());
}

// Takes the session and the select as parameters so that a login can fill a session that is not
// yet the run's, over its own connection.
void ApplyOperatorRights(TPaySession& s, int operatorID, const TSelect& select) {
    const std::string id = std::to_string(operatorID);
    data::TClientDataSet& row = select("select name,groupid,kzqx from gl_czy where id=" + id);
    if (!row.IsEmpty()) {
        s.gvCZY.ID = operatorID;
        s.gvCZY.Name = common::FieldText(row, "name");
        s.gvCZY.GroupID = row.FieldByName("groupid").AsInteger();
        s.gvKZQX = base::GbkLeft(common::FieldText(row, "kzqx"), 24);
    }
    // Closed before the next select, which may hand back the very same data set.
    row.Close();
    // The flags are cleared even when the operator's row is missing, and before the rights are
    // queried, so an error in that query leaves the operator with no function rights instead of
    // the old ones.
    s.gvGNQX.fill(false);
    data::TClientDataSet& rights =
        select("select GN.* from GL_GNQX GNQX,GL_GN GN where (GNQX.userid=" + id +
               ") and (GN.GnID=GNQX.GnID)");
    for (rights.First(); !rights.Eof(); rights.Next()) {
        // gnscript is a fixed-width column: its padding is no part of the name.
        const int index = FunctionRightIndex(common::FieldText(rights, "gnscript"));
        // Names the catalogue does not know give -1 and are passed over.
        if (index >= 0) s.gvGNQX[static_cast<std::size_t>(index)] = true;
    }
    rights.Close();
}

// An empty kind is tested first because find would report it in any text. With the letters "0L",
// kind "L" gives "H" and kind "2" gives "N".
std::string RightsModeLetter(const std::string& modeLetters, const std::string& kind) {
    return !kind.empty() && modeLetters.find(kind) != std::string::npos ? "H" : "N";
}

// For operator 7 with the letters "0L", kind "0" on bmdm gives "bmdm in (...)" over his rows of
// kzlx '0'. The mode also decides what having no rows means: "in" then lets nothing through, while
// "not in" lets everything through.
std::string BuildRightsFilter(const std::string& kind, const std::string& column) {
    const TPaySession& s = Session();
    const bool included = RightsModeLetter(s.gvKZQX, kind) == "H";
    return column + (included ? " in " : " not in ") +
           "(select qxkz.kzdm from gl_qxkz qxkz where (qxkz.UserID=" + std::to_string(s.gvCZY.ID) +
           ") and (qxkz.kzlx=" + base::QuotedStr(kind) + "))";
}

// Asks three places in turn and stops at the first hit. All three selects use ClientDataSetPub,
// which is why each set is closed before the next is opened. Only the current company and wage
// category are searched.
bool IsWageItemReferenced(const std::string& name) {
    const TPaySession& s = Session();
    TDataModuleClient& client = TDataModuleClient::Instance();
    const std::string where =
        " where gsdm=" + base::QuotedStr(s.gvGSDM) + " and lbdm=" + base::QuotedStr(s.gvLBDM);
    bool used = false;
    data::TClientDataSet& formulas =
        TDataModuleClient::Select(client.ClientDataSetPub, "select gs,name from GZ_Ysgzx" + where);
    // The brackets make the match exact: 奖金 is found in "[奖金]" but not in "[年终奖金]".
    for (formulas.First(); !used && !formulas.Eof(); formulas.Next())
        used = Contains(formulas.FieldByName("gs").AsString(), "[" + name + "]");
    formulas.Close();
    if (used) return true;
    data::TClientDataSet& allocations =
        TDataModuleClient::Select(client.ClientDataSetPub, "select gzze from GZ_Ftlx" + where);
    // Without brackets to search for, a name that is part of a longer one also counts as used
    // here.
    for (allocations.First(); !used && !allocations.Eof(); allocations.Next())
        used = Contains(allocations.FieldByName("gzze").AsString(), name);
    allocations.Close();
    if (used) return true;
    // The departments' item choices name an item by its number.
    data::TClientDataSet& choices = TDataModuleClient::Select(
        client.ClientDataSetPub,
        "select count(*) countGZX from GZ_BMGZXMSZ a, GZ_Ysgzx b where a.gsdm=b.gsdm and "
        "a.lbdm=b.lbdm and a.gzdm=b.gzdm and a.gsdm=" +
            base::QuotedStr(s.gvGSDM) + " and a.lbdm=" + base::QuotedStr(s.gvLBDM) +
            " and b.name=" + base::QuotedStr(name));
    // A count gives one row even when nothing matches, so no test for an empty set is needed.
    used = choices.FieldByName("countGZX").AsInteger() > 0;
    choices.Close();
    return used;
}

}  // namespace paydesk
