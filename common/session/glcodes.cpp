/*
 * Maps a kind letter to its code rule in GLParams and, for the kinds that have one, to a code
 * table on the server. The level functions pass the rule on to the shared rule arithmetic, while
 * AuxCodeFullName and IsLeafCode build statements from the table entry and run them through the
 * shared data module. Both use its one query data set, so each answer is closed before another
 * statement goes out. The rules and the company code must have been loaded into GLParams first, or
 * its defaults apply.
 */
#include "common/session/glcodes.h"

#include "common/messagebox.h"
#include "common/session/coderules.h"
#include "common/session/datamodulepubvexo.h"
#include "common/session/glparams.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace common {

namespace {

// The code table of an auxiliary kind.
struct TAuxTable {
    const char* Table;
    const char* NameColumn;
    const char* CodeColumn;
    // Whether statements on the table are narrowed to the session's company by gsdm.
    bool PerCompany;
};

// False leaves the entry untouched. Kinds Z and F end up here too: they have a code rule but no
// table entry.
bool AuxTable(char kind, TAuxTable& table) {
    switch (kind) {
        case 'K':
            table = {"GL_KMXX", "kmmc", "kmdm", true};
            return true;
        case 'X':
            table = {"GL_XJLLXM", "xjmc", "xjdm", true};
            return true;
        case 'G':
            table = {"PUBGSZL", "gsmc", "gsdm", false};
            return true;
        case '0':
            table = {"PUBBMXX", "bmmc", "bmdm", true};
            return true;
        case '1':
            table = {"GL_XMZL", "xmmc", "xmdm", true};
            return true;
        case '3':
            table = {"PUBKSZL", "dwmc", "dwdm", true};
            return true;
        case '4':
        // The four custom kinds share one table; KindConditions tells them apart by lbdm.
        case '5':
        case '6':
        case '7':
            table = {"GL_FZXZL", "fzmc", "fzdm", true};
            return true;
        default:
            return false;
    }
}

// The conditions that follow the code's: the custom kind's, then the company's.
std::string KindConditions(char kind, const TAuxTable& table) {
    std::string text;
    if (kind >= '4' && kind <= '7') text += " and (lbdm='" + std::string(1, kind) + "')";
    if (table.PerCompany) text += " and (gsdm=" + base::QuotedStr(GLParams().CompanyCode) + ")";
    return text;
}

}  // namespace

// The rule is read from GLParams on every call, so a reload of the parameters takes effect at
// once.
std::string GLCodeRule(char kind) {
    const TGLParams& gl = GLParams();
    switch (kind) {
        case 'K':
            return gl.AccountCodeRule;
        case 'Z':
            return gl.AccountGroupCodeRule;
        case 'G':
            return gl.CompanyCodeRule;
        case '0':
            return gl.DeptCodeRule;
        case '1':
            return gl.ProjectCodeRule;
        case 'X':
            return gl.CashFlowCodeRule;
        case 'F':
            return gl.RegionCodeRule;
        case '3':
            return gl.UnitCodeRule;
        case '4':
        case '5':
        case '6':
        case '7':
            // Letters '4' to '7' become indexes 0 to 3, the same mapping LoadCustomAuxLevels uses
            // to store the rules.
            return gl.CustomAuxRules[kind - '4'];
        default:
            return {};
    }
}

int GLCodeLevelLength(char kind, int level) {
    return CodeRuleLevelLength(GLCodeRule(kind), level);
}

int GLCodeLevelOfCode(char kind, const std::string& code) {
    return CodeRuleLevelOfCode(GLCodeRule(kind), code);
}

int GLCodeLevelCount(char kind) {
    // Has to come before the table test, because kind 3 does have a table and would otherwise get
    // its rule's count.
    if (kind == 'F' || kind == '3') return 1;
    TAuxTable ignored;
    // Z has no table entry but does have levels, so it is let past the test.
    if (kind != 'Z' && !AuxTable(kind, ignored)) return 1;
    return CodeRuleLevelCount(GLCodeRule(kind));
}

std::string GLParentCode(char kind, const std::string& code) {
    return CodeRuleParent(GLCodeRule(kind), code);
}

bool SplitNameAndCode(const std::string& text, std::string& code, std::string& name) {
    code.clear();
    name.clear();
    if (text.empty()) return false;
    const std::size_t open = text.find('[');
    if (open == std::string::npos) {
        code = text;
        return true;
    }
    // The search runs from the end, so a name may hold brackets itself: "1001[A[1]]" gives code
    // "1001" and name "A[1]". On failure both results stay empty.
    const std::size_t close = text.rfind(']');
    if (close == std::string::npos || close < open) return false;
    code = text.substr(0, open);
    name = text.substr(open + 1, close - open - 1);
    return true;
}

std::string AuxCodeFullName(const std::string& code, char kind, bool withParents,
                            std::string* flags) {
    if (flags) flags->clear();
    TAuxTable table;
    if (!AuxTable(kind, table)) return {};
    TDataModuleDataPubVexo& module = TDataModuleDataPubVexo::Instance();
    std::string name;
    bool asked = true;
    // Walks from the code up to its first level, putting each name in front of those found so far.
    // Under "3-2-2-2" the account "1010102" is followed by "10101" and "101". Each parent is
    // shorter than its code, so the walk ends.
    for (std::string current = code; !current.empty();) {
        // The account columns beyond the name serve only the flags built below.
        const std::string columns =
            kind == 'K' ? "kmmc, fzhs, fzsm, kmlb, kmbz, kmdm" : std::string(table.NameColumn);
        data::TClientDataSet& row = module.Query(
            "Select " + columns + " from " + table.Table + " where (" + table.CodeColumn + " =" +
            base::QuotedStr(current) + ")" + KindConditions(kind, table));
        // A code without a row ends the walk but keeps the names already gathered, so a missing
        // parent only shortens the result.
        if (row.IsEmpty()) {
            row.Close();
            break;
        }
        const std::string rowName = FieldText(row, table.NameColumn);
        name = name.empty() ? rowName : rowName + "-" + name;
        // Only the first row asked for, that of the code itself, fills the flags; its parents do
        // not change them. With fzhs "13", category "0", a mark and the description "abc" the text
        // becomes "v13Y;abc".
        if (kind == 'K' && asked && flags) {
            std::string text = FieldText(row, "fzhs");
            if (FieldText(row, "kmlb") == "0") text += "Y";
            if (!base::Trim(FieldText(row, "kmbz")).empty()) text = "v" + text;
            const std::string description = FieldText(row, "fzsm");
            if (!base::Trim(description).empty()) text += ";" + description;
            *flags = text;
        }
        // The row refers to the shared data set, so its fields must be read before this point.
        row.Close();
        asked = false;
        if (!withParents) break;
        current = GLParentCode(kind, current);
    }
    return name;
}

bool IsLeafCode(const std::string& code, char kind) {
    TAuxTable table;
    if (!AuxTable(kind, table)) return false;
    TDataModuleDataPubVexo& module = TDataModuleDataPubVexo::Instance();
    try {
        // Looks for longer codes with the same beginning and leaves out the code itself. A code
        // that is not in the table therefore also counts as a leaf when nothing begins with it.
        data::TClientDataSet& rows = module.Query(
            std::string("select ") + table.CodeColumn + " from " + table.Table + " where (" +
            table.CodeColumn + " like " + base::QuotedStr(code + "%") + ") and (" +
            table.CodeColumn + " <> " + base::QuotedStr(code) + ")" + KindConditions(kind, table));
        const bool leaf = rows.IsEmpty();
        rows.Close();
        return leaf;
    } catch (const base::Exception&) {
        // Leaves the shared data set closed for the next caller after a failed query.
        module.ClientDataSetPub.Close();
        SysMessageBox("打开数据表出错，请退出重试。", 269, SysButtons({smOK}));
        return false;
    }
}

}  // namespace common
