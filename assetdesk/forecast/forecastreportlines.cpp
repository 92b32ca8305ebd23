/*
 * Turns the forecast's finished rows into report lines and reads the groups those lines are built
 * from. Groups match cards by code prefix, so a parent's line already holds the cards of its
 * children, and the total is therefore added up from the rows rather than from the group lines.
 * Lines follow the order of the groups given; the code order that ReadForecastGroups asks for puts
 * a parent ahead of its children.
 */
#include "assetdesk/forecast/forecastreportlines.h"

#include "common/session/coderules.h"
#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

void Add(TForecastLine& line, const TForecastRow& r) {
    line.yz += r.yz;
    line.yzje += r.yzje;
    line.ljzj += r.ljzj;
    line.jcz += r.jcz;
    line.jz += r.jz;
}

// A code the rule gives no level goes one below the deepest: under "2-2" it becomes level 3 and
// its label gets four blanks.
int LevelOf(const std::string& rule, const std::string& code) {
    int level = common::CodeRuleLevelOfCode(rule, code);
    return level > 0 ? level : common::CodeRuleLevelCount(rule) + 1;
}

}  // namespace

std::vector<TForecastLine> BuildForecastLines(const std::vector<TForecastRow>& rows,
                                              const std::vector<TForecastGroup>& groups,
                                              const std::string& rule, bool byDepartment,
                                              bool expand) {
    auto field = [byDepartment](const TForecastRow& r) -> std::string {
        return std::string(base::Trim(byDepartment ? r.bmdm : r.lbdm));
    };
    std::vector<TForecastLine> lines;
    for (const auto& g : groups) {
        const std::string code(base::Trim(g.code));
        if (code.empty()) continue;
        TForecastLine group;
        // Points into the caller's rows, which stay unchanged for the whole call.
        std::vector<const TForecastRow*> own;
        bool any = false;
        for (const auto& r : rows) {
            const std::string f = field(r);
            // A card code shorter than the group's fails here too: a card of 01 is not counted in
            // 0101.
            if (f.compare(0, code.size(), code) != 0) continue;
            any = true;
            Add(group, r);
            // Only an exact match is listed under this group; a card of 0101 adds to 01 but is
            // listed under 0101.
            if (f == code) own.push_back(&r);
        }
        if (!any) continue;
        group.label = std::string(2 * (LevelOf(rule, code) - 1), ' ') + code +
                      std::string(base::Trim(g.name));
        lines.push_back(group);
        if (!expand) continue;
        for (const TForecastRow* r : own) {
            TForecastLine card;
            card.zcmc = r->gdmc;
            card.gddm = r->gddm;
            Add(card, *r);
            lines.push_back(card);
        }
    }
    TForecastLine total;
    total.label = "合计";
    for (const auto& r : rows) Add(total, r);
    total.jz = total.yz - total.ljzj;
    lines.push_back(total);
    return lines;
}

std::vector<TForecastGroup> ReadForecastGroups(const TCardContext& context, bool byDepartment) {
    const TQueryRows q = context.db.Select(
        byDepartment ? "select bmdm as code, bmmc as name from PUBBMXX where " + context.Company() +
                           " order by bmdm"
                     : "select lbdm as code, lbmc as name from FA_GDLB where " + context.Company() +
                           " order by lbdm");
    std::vector<TForecastGroup> groups;
    // A null name becomes empty, which leaves the label with the code alone.
    for (std::size_t r = 0; r < q.rows.size(); ++r)
        groups.push_back({q.Value(r, "code").AsString(),
                          q.Value(r, "name").IsNull() ? "" : q.Value(r, "name").AsString()});
    return groups;
}

}  // namespace assetdesk
