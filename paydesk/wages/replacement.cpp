/*
 * Changes one column in many rows in two steps. ReplacementFilter turns the condition rows into a
 * filter text, and ReplaceWageValues sets a filter on the editor's data set, walks the rows it
 * leaves and posts the new value in them. An empty filter means all rows, so the caller must look
 * at `error` before passing on an empty result.
 */
#include "paydesk/wages/replacement.h"

#include <algorithm>

#include "paydesk/wages/formulatokens.h"
#include "paydesk/wages/wagedatareader.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace paydesk::wages {

namespace {

bool IsRelation(const std::string& r) {
    return r == "=" || r == "<>" || r == ">" || r == "<" || r == ">=" || r == "<=";
}

}  // namespace

std::string ReplacementFilter(const std::vector<TReplaceCondition>& conditions, std::string& error) {
    std::vector<std::string> parts;
    std::string filter;
    std::string link;
    for (const TReplaceCondition& c : conditions) {
        std::string condition;
        // An incomplete row adds no condition, but its link still counts: it joins the next
        // condition in place of the link before it.
        if (!c.column.empty() && IsRelation(c.relation) && !c.value.empty() && IsColumnName(c.column)) {
            if (c.type == "N" || c.type == "I") {
                double number = 0;
                if (!base::TryStrToFloat(base::Trim(c.value), number)) {
                    error = "条件的值\"" + c.value + "\"不是数字。";
                    return {};
                }
                condition = c.column + " " + c.relation + " " + FormatFormulaNumber(number);
            } else if (c.relation == "=" && c.type != "D") {
                // The star makes it a match on the beginning: "张" gives = '张*'. Dates go to the
                // branch below and are compared whole.
                condition = c.column + " = " + base::QuotedStr(c.value + "*");
            } else {
                condition = c.column + " " + c.relation + " " + base::QuotedStr(c.value);
            }
        }
        if (!condition.empty() && std::find(parts.begin(), parts.end(), condition) == parts.end()) {
            filter += (filter.empty() ? "" : link) + "(" + condition + ")";
            parts.push_back(condition);
        }
        if (c.link.empty()) break;
        link = c.link == "或者" ? " or " : " and ";
    }
    return filter;
}

int ReplaceWageValues(data::TClientDataSet& rows, const std::string& column,
                      const std::string& type, const std::string& value,
                      const std::string& filter, std::string& error) {
    data::TField* field = rows.FindField(column);
    if (!field) {
        error = "Field '" + column + "' not found";
        return -1;
    }
    data::Variant stored;
    // The value is converted before the filter is set, so a bad one changes nothing.
    try {
        if (type == "N")
            stored = data::Variant(base::StrToFloat(base::Trim(value)));
        else if (type == "I")
            stored = data::Variant(base::StrToInt64(base::Trim(value)));
        else
            stored = data::Variant(value);
    } catch (const base::Exception& e) {
        error = e.Message();
        return -1;
    }
    int changed = 0;
    rows.DisableControls();
    try {
        rows.SetFilter(filter);
        rows.SetFiltered(!filter.empty());
        for (rows.Last(); !rows.Bof(); rows.Prior()) {
            rows.Edit();
            field->SetValue(stored);
            rows.Post();
            ++changed;
            if (rows.RecNo() <= 1) break;
        }
    } catch (const base::Exception& e) {
        // Rows posted before the failure keep the new value; the -1 does not take them back.
        error = e.Message();
        changed = -1;
    }
    // Both outcomes pass here; otherwise the editor would go on showing only the filtered rows. A
    // filter set before the call is gone as well.
    rows.SetFiltered(false);
    rows.SetFilter("");
    rows.EnableControls();
    return changed;
}

}  // namespace paydesk::wages
