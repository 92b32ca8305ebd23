/*
 * Builds the select that loads wage rows from GZ_GZ and offers helpers for moving about in rows
 * already loaded. The texts of a department and a type choice are cut down to their codes and
 * become a condition, which is then joined with the session's keys and a rights condition into one
 * statement. The functions keep no state, so the caller carries the condition from one to the
 * next.
 */
#include "paydesk/wages/editorrows.h"

#include "paydesk/wages/wagerows.h"

#include <algorithm>

#include "platform/base/strutils.h"
#include "platform/data/fields.h"

namespace paydesk::wages {

namespace {

using base::QuotedStr;

using base::Trimmed;

}  // namespace

// The index is deselected before it is deleted, so the dataset is not left ordered by an index
// that is gone. A name that is not defined is ignored.
void DropRowsIndex(data::TClientDataSet& rows, const std::string& name) {
    if (base::SameText(rows.IndexName(), name)) rows.SetIndexName("");
    if (rows.IndexDefs().IndexOf(name) >= 0) rows.DeleteIndex(name);
}

// Walks the rows from the first and stays on the first match; without one it returns to the row it
// started from. Trailing blanks are trimmed from the field alone, so `code` must come without
// them.
bool LocateCode(data::TDataSet& rows, const std::string& column, const std::string& code) {
    data::TField* field = rows.FindField(column);
    if (!field || rows.IsEmpty()) return false;
    const data::TBookmark place = rows.GetBookmark();
    rows.DisableControls();
    bool found = false;
    for (rows.First(); !rows.Eof() && !found; rows.Next())
        if (TrimRight(field->AsString()) == code) {
            found = true;
            break;
        }
    if (!found) rows.GotoBookmark(place);
    rows.EnableControls();
    return found;
}

// Takes what stands before the first blank: "01 行政部" gives "01", and a text without a blank is
// returned whole.
std::string CodeOfText(const std::string& text) {
    const std::string trimmed = Trimmed(text);
    return trimmed.substr(0, trimmed.find(' '));
}

std::string EditorChoiceCondition(const std::string& departmentText,
                                  const std::vector<std::string>& tickedDepartments,
                                  const std::string& typeText) {
    std::string condition;
    const std::string department = Trimmed(departmentText);
    // With no department or 所有部门 chosen, the ticked departments are ignored as well.
    if (!department.empty() && department != "所有部门") {
        std::vector<std::string> codes;
        for (const std::string& code : tickedDepartments)
            if (!code.empty() && std::find(codes.begin(), codes.end(), code) == codes.end())
                codes.push_back(code);
        // The department in the text joins the ticked ones unless it is already there. Ticks "02"
        // and text "01 行政部" give (bmdm like '02%' or bmdm like '01%'), and the "%" takes in codes
        // that begin with these.
        const std::string own = CodeOfText(department);
        if (!own.empty() && std::find(codes.begin(), codes.end(), own) == codes.end())
            codes.push_back(own);
        std::string alternatives;
        for (const std::string& code : codes)
            alternatives += (alternatives.empty() ? "" : " or ") +
                            std::string("bmdm like ") + QuotedStr(code + "%");
        if (!alternatives.empty()) condition = "(" + alternatives + ")";
    }
    const std::string type = Trimmed(typeText);
    if (!type.empty() && type != "所有职员类别") {
        const std::string like = "lxdm like " + QuotedStr(CodeOfText(type) + "%");
        condition = condition.empty() ? like : condition + " and " + like;
    }
    return condition;
}

std::string EditorRowsSelect(const TWageSession& session, const std::string& choiceCondition,
                             const std::string& rightsCondition) {
    std::string sql = "select * from GZ_GZ where gsdm = " + QuotedStr(session.gsdm) +
                      " and lbdm = " + QuotedStr(session.lbdm) + " and ffnd = " +
                      QuotedStr(session.ffnd) + " and ffcs = " + std::to_string(session.jzcs);
    // The brackets keep an "or" inside a condition from reaching past the session's keys, as "and"
    // binds tighter.
    if (!choiceCondition.empty()) sql += " and (" + choiceCondition + ")";
    if (!rightsCondition.empty()) sql += " and (" + rightsCondition + ")";
    return sql + " order by gsdm, bmdm, zydm, ffcs";
}

}  // namespace paydesk::wages
