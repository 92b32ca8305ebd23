/*
 * Reads a company's income-tax levels and writes changes to them so that neighbouring levels keep
 * meeting at the same bound. Callers read the levels with ReadTaxLevels and pass that vector to
 * the writers, which take its last element as the highest level, so it must be in level order and
 * up to date. Each writer collects its statements first and runs them in one transaction, because
 * a change to one level often alters its neighbour too.
 */
#include "paydesk/codestables/taxlevels.h"

#include <cstdlib>

#include "platform/base/strutils.h"

namespace paydesk::codes {

namespace {

using base::QuotedStr;

double FloatOf(const data::Variant& value) {
    return value.IsNull() ? 0 : value.AsFloat();
}

std::string Number(double value) {
    std::string text = std::to_string(value);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::string Bound(const std::optional<long long>& value) {
    return value ? std::to_string(*value) : std::string("null");
}

}  // namespace

// atoll stops at the first character that is no digit, so "1500.75" gives 1500, and a blank text
// gives 0.
long long WholeAmount(const std::string& text) {
    return std::atoll(std::string(base::Trim(text)).c_str());
}

std::string TaxLevelListSelect(const std::string& gsdm) {
    return "select * from GZ_GRSDS where gsdm=" + QuotedStr(gsdm);
}

std::vector<TTaxLevel> ReadTaxLevels(wages::IPayrollDatabase& db, const std::string& gsdm) {
    const data::DataPacket p =
        db.Select("select jc,xx,sx,js,fjf,sl,kcs from GZ_GRSDS where gsdm=" + QuotedStr(gsdm) +
                  " order by jc");
    std::vector<TTaxLevel> levels;
    for (std::size_t r = 0; r < p.Rows.size(); ++r) {
        TTaxLevel level;
        level.jc = wages::PacketValue(p, r, "jc").AsInteger();
        level.xx = WholeAmount(wages::PacketText(p, r, "xx"));
        // An empty text leaves sx without a value, the open top, which is not the same as a bound
        // of 0.
        const std::string sx = wages::PacketText(p, r, "sx");
        if (!sx.empty()) level.sx = WholeAmount(sx);
        level.js = WholeAmount(wages::PacketText(p, r, "js"));
        level.fjf = WholeAmount(wages::PacketText(p, r, "fjf"));
        level.sl = FloatOf(wages::PacketValue(p, r, "sl"));
        level.kcs = FloatOf(wages::PacketValue(p, r, "kcs"));
        levels.push_back(level);
    }
    return levels;
}

// The pointer leads into the caller's vector and holds only while that vector is unchanged.
const TTaxLevel* FindTaxLevel(const std::vector<TTaxLevel>& levels, int jc) {
    for (const TTaxLevel& level : levels)
        if (level.jc == jc) return &level;
    return nullptr;
}

std::string AppendTaxLevel(wages::IPayrollDatabase& db, const std::string& gsdm,
                           const std::vector<TTaxLevel>& levels) {
    if (levels.empty()) return {};
    const TTaxLevel& top = levels.back();
    std::vector<std::string> statements;
    // A stored bound of 0 counts as open, like none. For a top level 3 from 5000 without a bound,
    // level 3 is closed at 5001 and level 4 starts there; had it ended at 8000, level 4 would
    // start at 8000 and level 3 stay untouched.
    long long upper = top.sx.value_or(0);
    if (upper == 0) {
        upper = top.xx + 1;
        statements.push_back("update GZ_GRSDS set sx=" + std::to_string(upper) + " where gsdm=" +
                             QuotedStr(gsdm) + " and jc=" + std::to_string(top.jc));
    }
    statements.push_back("insert into GZ_GRSDS (gsdm,jc,xx,sx,js,fjf,sl,kcs) values (" +
                         QuotedStr(gsdm) + "," + std::to_string(top.jc + 1) + "," +
                         std::to_string(upper) + ",null," + std::to_string(top.js) + "," +
                         std::to_string(top.fjf) + "," + Number(top.sl) + "," + Number(top.kcs) +
                         ")");
    return wages::ExecuteInTransaction(db, statements);
}

// The caller vouches that `highest` is the top level; it is not checked here. When level 1 is
// deleted, the second statement looks for level 0 and changes nothing.
std::string DeleteHighestTaxLevel(wages::IPayrollDatabase& db, const std::string& gsdm,
                                  int highest) {
    return wages::ExecuteInTransaction(
        db, {"delete GZ_GRSDS where gsdm=" + QuotedStr(gsdm) + " and jc=" + std::to_string(highest),
             "update GZ_GRSDS set sx=null where gsdm=" + QuotedStr(gsdm) +
                 " and jc=" + std::to_string(highest - 1)});
}

std::string SaveTaxLevel(wages::IPayrollDatabase& db, const std::string& gsdm,
                         const std::vector<TTaxLevel>& levels, const TTaxLevelEdit& edit) {
    const std::string level = " where gsdm=" + QuotedStr(gsdm) + " and jc=";
    std::vector<std::string> statements{"update GZ_GRSDS set sx=" + Bound(edit.sx) +
                                        ",sl=" + Number(edit.sl) + ",kcs=" + Number(edit.kcs) +
                                        level + std::to_string(edit.jc)};
    const int highest = levels.empty() ? 0 : levels.back().jc;
    // The next level's lower bound follows the edited upper bound. With levels 1 to 3 and level 2
    // edited to 3000, level 3 gets xx=3000 and, being the highest, an open top; with a level 4
    // above it, level 3 would keep its sx.
    if (FindTaxLevel(levels, edit.jc + 1)) {
        std::string next = "update GZ_GRSDS set xx=" + Bound(edit.sx);
        if (edit.jc + 1 == highest) next += ",sx=null";
        statements.push_back(next + level + std::to_string(edit.jc + 1));
    } else if (levels.size() == 1) {
        // Must come after the first statement, which has just written the edited bound: a lone
        // level ends with an open top whatever was typed.
        statements.push_back("update GZ_GRSDS set sx=null" + level + std::to_string(edit.jc));
    }
    // The deductions carry no level condition, because they are the same in every row of the
    // company.
    if (edit.deductions)
        statements.push_back("update GZ_GRSDS set js=" + std::to_string(edit.deductions->first) +
                             ",fjf=" + std::to_string(edit.deductions->second) +
                             " where gsdm=" + QuotedStr(gsdm));
    return wages::ExecuteInTransaction(db, statements);
}

}  // namespace paydesk::codes
