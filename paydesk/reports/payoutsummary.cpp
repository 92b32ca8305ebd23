/*
 * Produces pay-out statistics in three steps that share one database session. PayoutItems reads
 * the usable wage items, PreparePayoutWorkTable copies the matching wage rows with their tax rate
 * into a temporary table, and PayoutStatistics groups that table. The table must be built before
 * the first statistic and again when the scope, the year or the last run changes, because a
 * statistic can only narrow what was copied. Modes hold item names, which are looked up in the
 * item list each time a statement is built.
 */
#include "paydesk/reports/payoutsummary.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "paydesk/reports/wagestatistics.h"
#include "platform/base/strutils.h"

namespace paydesk::reports {

namespace {

using base::QuotedStr;
using base::Trimmed;

// The pointer leads into the caller's vector and holds only while that vector is unchanged.
const TPayoutItem* FindItem(const std::vector<TPayoutItem>& items, const std::string& name) {
    for (const TPayoutItem& item : items)
        if (item.Name == name) return &item;
    return nullptr;
}

const TPayoutItem* FindField(const std::vector<TPayoutItem>& items, const std::string& field) {
    for (const TPayoutItem& item : items)
        if (base::SameText(item.FieldName, field)) return &item;
    return nullptr;
}

// A number in fixed notation, as the statement takes it.
std::string Fixed(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

// The alias is put directly before each condition's text, so a condition must begin with its
// column name.
std::string Rights(const TReportScope& s) {
    std::string rights;
    if (!s.departmentRights.empty()) rights += " and a." + s.departmentRights;
    if (!s.typeRights.empty()) rights += " and a." + s.typeRights;
    return rights;
}

}  // namespace

std::vector<TPayoutItem> PayoutItems(wages::IPayrollDatabase& db, const TReportScope& s, bool custom) {
    std::string sql = "select y.gzdm,y.name,y.FieldName,y.FieldType,y.sdsx,y.FieldDec from Gz_YsGzx y";
    // The join to Gz_GZLB keeps only items of categories with hzbz='1'. This branch already holds
    // its where-clause, so the order can follow directly.
    if (!RealCategory(s) && custom)
        sql += ",Gz_GZLB l where l.gsdm=y.gsdm and l.lbdm=y.lbdm and l.hzbz='1' and y.gsdm=" + QuotedStr(s.gsdm);
    else
        sql += " where y.gsdm=" + QuotedStr(s.gsdm);
    if (RealCategory(s)) sql += " and y.lbdm=" + QuotedStr(Trimmed(s.lbdm));
    const data::DataPacket p = db.Select(sql + " order by y.gzdm");
    std::vector<TPayoutItem> items;
    for (std::size_t r = 0; r < p.Rows.size(); ++r) {
        TPayoutItem item{Trimmed(wages::PacketText(p, r, "name")), Trimmed(wages::PacketText(p, r, "FieldName")),
                         Trimmed(wages::PacketText(p, r, "FieldType")),
                         static_cast<int>(wages::PacketValue(p, r, "FieldDec").AsInt64()),
                         Trimmed(wages::PacketText(p, r, "sdsx")) == "1"};
        // Categories can share an item name; the first by gzdm wins and later ones are dropped, so
        // a name leads to one column. Items whose column StatisticsItems rejects never reach a
        // statement.
        if (FindItem(items, item.Name) || StatisticsItems({{item.Name, item.FieldName, 0}}).empty()) continue;
        items.push_back(item);
    }
    return items;
}

void PreparePayoutWorkTable(wages::IPayrollDatabase& db, const TReportScope& s, bool custom,
                            const std::vector<TPayoutItem>& items, const std::string& year, int lastRun) {
    // Only the first row by jc supplies the two amounts. No row, or a null, leaves the amount at
    // 0.
    const data::DataPacket base = db.Select("select js,fjf from GZ_Grsds where gsdm=" + QuotedStr(s.gsdm) + " order by jc");
    double deduction = 0, addition = 0;
    if (!base.Rows.empty()) {
        deduction = wages::PacketValue(base, 0, "js").IsNull() ? 0 : wages::PacketValue(base, 0, "js").AsFloat();
        addition = wages::PacketValue(base, 0, "fjf").IsNull() ? 0 : wages::PacketValue(base, 0, "fjf").AsFloat();
    }
    // The rate rests on the first taxable item in list order; without one, every row gets the
    // constant rate 0.
    const auto taxable = std::find_if(items.begin(), items.end(), [](const TPayoutItem& i) { return i.Taxable; });
    std::string rate = "0";
    if (taxable != items.end()) {
        // A bracket includes its lower bound and excludes its upper one: with brackets 0 to 1000
        // and 1000 to 3000, an income of 1000 falls in the second. max makes the subquery yield a
        // single value even if brackets overlap.
        const auto bracket = [&](const std::string& income) {
            // Income below every bracket pays no tax: rate 0.
            return "isnull((select max(g.sl) from GZ_Grsds g where g.gsdm=a.gsdm and g.xx<=" + income + " and " +
                   income + "<g.sx),0)";
        };
        // For an item value of 5000, a deduction of 3000 and an addition of 1200, method '1' looks
        // up 2000 and method '2' looks up 800.
        const std::string one = "(a." + taxable->FieldName + "-" + Fixed(deduction) + ")";
        const std::string two = "(a." + taxable->FieldName + "-" + Fixed(deduction) + "-" + Fixed(addition) + ")";
        rate = "case when rtrim(a.jsff)='1' then " + bracket(one) + " when rtrim(a.jsff)='2' then " + bracket(two) +
               " else 0 end";
    }
    // "select into" creates its target and fails when the table exists, so the table of an earlier
    // call in this session is dropped first.
    db.Execute("if object_id('tempdb.." + std::string(PayoutWorkTable) + "') is not null drop table " +
               PayoutWorkTable);
    // a.* brings every wage column along, so a later mode can group or sum by whichever item it
    // names.
    std::string sql = "select a.*," + rate + " sl into " + PayoutWorkTable + " from GZ_GZ a where a.gsdm=" +
                      QuotedStr(s.gsdm) + " and a.ffnd=" + QuotedStr(year) + " and a.ffcs<=" + std::to_string(lastRun);
    if (RealCategory(s))
        sql += " and a.lbdm=" + QuotedStr(Trimmed(s.lbdm));
    else if (custom)
        sql += " and a.lbdm in (select lbdm from Gz_GZLB where gsdm=" + QuotedStr(s.gsdm) + " and hzbz='1')";
    // The rights are applied here, while copying; PayoutStatistics adds none of its own and relies
    // on this.
    db.Execute(sql + Rights(s));
}

std::string TPayoutMode::Caption() const {
    std::string caption;
    for (const std::string& name : Groups) caption += (caption.empty() ? "" : "+") + name;
    return caption;
}

data::DataPacket PayoutStatistics(wages::IPayrollDatabase& db, const std::vector<TPayoutItem>& items,
                                  const TPayoutMode& mode, const std::string& year, int first, int last,
                                  const std::string& dept) {
    std::string where = " where ffnd=" + QuotedStr(year) + " and ffcs between " + std::to_string(first) +
                        " and " + std::to_string(last);
    if (!Trimmed(dept).empty()) where += " and bmdm=" + QuotedStr(Trimmed(dept));
    std::string select, group, labels;
    for (const std::string& name : mode.Groups) {
        const TPayoutItem* item = FindItem(items, name);
        const std::string field = name == TaxRateName ? "sl" : item ? item->FieldName : "";
        if (field.empty()) continue;
        // The grouping values become text because the total row puts '合计' and blanks in the same
        // columns. In a union with a numeric column the server would try to turn those labels into
        // numbers and fail. The result is therefore also sorted as text, with 10 before 9.
        select += (select.empty() ? "" : ",") + std::string("convert(char(30),") + field + ") " + field;
        group += (group.empty() ? "" : ",") + field;
        // Only the first grouping column carries the label: for bmdm and lxdm the total row starts
        // with '合计' bmdm,' ' lxdm.
        labels += labels.empty() ? "'合计' " + field : ",' ' " + field;
    }
    std::string sums;
    // This also catches a mode whose grouping names were all skipped, not just one without names.
    if (group.empty()) {
        static const char* const fixed[] = {"jbgz", "gwgz", "glgz", "flf", "fsbt", "jb", "jj", "sjts", "sjkk", "bjts",
                                            "bjkk", "gwjt", "xlf", "jbf", "shbz", "yfhj", "kkhj", "sfhj", "bykl",
                                            "sycl", "grsds"};
        for (const char* field : fixed)
            if (FindField(items, field)) sums += std::string(",sum(") + field + ") " + field;
        const std::string sql = "select convert(char(30),zydm) zydm,zyxm,count(*) cc,max(ffcs) ffcs" + sums +
                                ",null sl,0 a from " + PayoutWorkTable + where + " group by zydm,zyxm" +
                                " union select '合计' zydm,' ' zyxm,count(*) cc,max(ffcs) ffcs" + sums +
                                ",null sl,1 a from " + PayoutWorkTable + where + " order by a,zydm,zyxm";
        return db.Select(sql);
    }
    for (const std::string& name : mode.Sums) {
        if (name == TaxRateName) {
            // First means that no sum has been added yet, so skipped names ahead of it do not
            // count.
            sums += sums.empty() ? ",sum(sl) sl" : ",null sl";
            continue;
        }
        const TPayoutItem* item = FindItem(items, name);
        if (!item) continue;
        sums += (name == "发放次数" ? ",max(" : ",sum(") + item->FieldName + ") " + item->FieldName;
    }
    // Both halves need the same columns in the same order, so they share the text of the sums. The
    // constant a keeps the total row distinct and sorts it last.
    return db.Select("select " + select + ",count(*) cc" + sums + ",0 a from " + PayoutWorkTable + where +
                     " group by " + group + " union select " + labels + ",count(*) cc" + sums + ",1 a from " +
                     PayoutWorkTable + where + " order by a," + group);
}

// Names must be free of commas, because ModeFromText splits at each one.
std::string JoinNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
    return text;
}

TPayoutMode ModeFromText(const std::vector<TPayoutItem>& items, const std::string& groups, const std::string& sums) {
    const auto names = [&](const std::string& text) {
        std::vector<std::string> kept;
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t comma = text.find(',', start);
            // The last name has no comma after it, so the end of the text stands in for one; start
            // then passes the size and ends the loop.
            if (comma == std::string::npos) comma = text.size();
            const std::string name = Trimmed(text.substr(start, comma - start));
            if (name == TaxRateName || FindItem(items, name)) kept.push_back(name);
            start = comma + 1;
        }
        return kept;
    };
    return {names(groups), names(sums)};
}

}  // namespace paydesk::reports
