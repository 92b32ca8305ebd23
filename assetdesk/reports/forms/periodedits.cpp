/*
 * Applies the period rules to spin edits and turns typed category and department codes into names.
 * The rules themselves come from check functions that work on plain text; the code here copies
 * their limits and text into the edits, shows the message and selects the text to retype. The code
 * lookups share one database routine and report their own failures, so callers need only the
 * result.
 */
#include "assetdesk/reports/forms/periodedits.h"

#include "assetdesk/cards/periodchecks.h"
#include "assetdesk/session/sessioncards.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/session/session.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"

namespace assetdesk {

namespace {

void Information(const std::string& text) {
    vcl::MessageDlg(text, vcl::mtInformation, {vcl::mbOK});
}

// The limits and text of a check on its edit; a failure's message and the selected text.
void Apply(const TSpinEditCheck& check, vcl::TSpinEdit& edit) {
    edit.SetMinValue(check.minValue);
    edit.SetMaxValue(check.maxValue);
    // Unchanged text is not set again, which avoids a needless change event.
    if (edit.Text() != check.text) edit.SetText(check.text);
}

void Refuse(const std::string& message, vcl::TSpinEdit& edit, bool focus) {
    Information(message);
    // A VCL control that is hidden or disabled raises an exception on SetFocus, hence the CanFocus
    // test.
    if (focus && edit.CanFocus()) edit.SetFocus();
    edit.SelectAll();
}

std::string NameOfCode(const std::string& kind, const std::string& company,
                       const std::string& code, const char* missing) {
    // An empty result can mean an empty code, an unknown code or a failed request; the last two
    // have already been told to the user.
    if (code.empty()) return {};
    try {
        TSessionCards cards;
        const TCodeName found = LookupCodeName(cards.Database(), company, kind, code);
        if (!found.code.empty()) return found.name;
    } catch (const base::Exception& failure) {
        vcl::MessageDlg(std::string("打开数据库失败！") + "\r" + failure.Message(), vcl::mtError,
                        {vcl::mbOK});
        // Returns here so that a database failure is not also reported as a missing code.
        return {};
    }
    Information(missing);
    return {};
}

bool LookupEdit(std::string& name, vcl::TCustomEdit& edit,
                std::string (*nameOf)(const std::string&, const std::string&)) {
    const std::string t(base::Trim(edit.Text()));
    name.clear();
    if (t.empty()) return true;
    name = nameOf(Session().GszCompanyCode, t);
    if (!name.empty()) return true;
    // Any empty name ends here, so the typed code is wiped after a failed request as well as for
    // an unknown code.
    edit.SetText("");
    return false;
}

bool ResolveEdit(std::string& code, vcl::TCustomEdit& edit,
                 std::string (*nameOf)(const std::string&, const std::string&)) {
    const std::string t(base::Trim(edit.Text()));
    if (t.empty()) {
        code.clear();
        return true;
    }
    // After a successful pass the edit shows the name instead of the code. On the next call that
    // text is not all digits, so it passes and the code found earlier stays in place.
    if (!IsAllDigits(t)) return true;
    code = t;
    const std::string name = nameOf(Session().GszCompanyCode, t);
    edit.SetText(name);
    return !name.empty();
}

void KeyRule(TPeriodKey rule, char& key) {
    // A key that passes is left alone, a refused one is explained, and any other outcome drops the
    // key silently. Setting it to 0 cancels the keystroke.
    if (rule == TPeriodKey::Passes) return;
    if (rule == TPeriodKey::Refused) Information("请输入数字字符。");
    key = 0;
}

}  // namespace

bool CheckYearSpinEdit(const std::string& businessDate, const std::string& startDate,
                       vcl::TSpinEdit& year) {
    year.SetMaxLength(4);
    const TSpinEditCheck check = CheckYearSpinText(businessDate, startDate, year.Text());
    // The check's text goes in before Refuse, so that what gets selected is the text now in the
    // edit.
    Apply(check, year);
    year.SetEnabled(check.enabled);
    if (!check.passes) Refuse(check.message, year, false);
    return check.passes;
}

bool CheckMonthSpinEdit(const std::string& businessDate, const std::string& startDate,
                        vcl::TSpinEdit& year, vcl::TSpinEdit& month) {
    month.SetMaxLength(2);
    const TSpinEditCheck check =
        CheckMonthSpinText(businessDate, startDate, year.Text(), month.Text());
    Apply(check, month);
    if (!check.passes) Refuse(check.message, month, false);
    return check.passes;
}

bool CheckMonthRangeSpinEdits(const std::string& businessDate, const std::string& startDate,
                              vcl::TSpinEdit& year, vcl::TSpinEdit& fromMonth,
                              vcl::TSpinEdit& toMonth) {
    // Both months are judged in one call, before either edit is changed.
    const TMonthRangeCheck check = CheckMonthRangeSpinTexts(businessDate, startDate, year.Text(),
                                                            fromMonth.Text(), toMonth.Text());
    Apply(check.from, fromMonth);
    // A failing value of 1 means the first month and 2 the last. On 1 the last month's edit is
    // left untouched, and the focus goes to the edit at fault.
    if (check.failing == 1) {
        Refuse(check.message, fromMonth, true);
        return false;
    }
    Apply(check.to, toMonth);
    if (check.failing == 2) {
        Refuse(check.message, toMonth, true);
        return false;
    }
    return true;
}

std::string CategoryNameOfCode(const std::string& company, const std::string& code) {
    return NameOfCode("LB", company, code, "没有该资产类别，请重新输入。");
}

std::string DepartmentNameOfCode(const std::string& company, const std::string& code) {
    return NameOfCode("BM", company, code, "没有该部门，请重新输入。");
}

bool LookupCategoryEdit(std::string& name, vcl::TCustomEdit& edit) {
    // The code stays in the edit and the name goes to the caller; the Resolve functions do the
    // reverse.
    return LookupEdit(name, edit, CategoryNameOfCode);
}

bool LookupDepartmentEdit(std::string& name, vcl::TCustomEdit& edit) {
    return LookupEdit(name, edit, DepartmentNameOfCode);
}

bool ResolveCategoryEdit(std::string& code, vcl::TCustomEdit& edit) {
    return ResolveEdit(code, edit, CategoryNameOfCode);
}

bool ResolveDepartmentEdit(std::string& code, vcl::TCustomEdit& edit) {
    return ResolveEdit(code, edit, DepartmentNameOfCode);
}

void BindYearKeys(vcl::TCustomEdit& year) {
    year.OnKeyPress = [](vcl::TObject*, char& key) { KeyRule(YearKeyRule(key), key); };
}

void BindMonthKeys(vcl::TCustomEdit& month) {
    // The month's rule also needs the text already typed, so the handler keeps a reference to its
    // edit; the year's rule looks at the key alone.
    month.OnKeyPress = [&month](vcl::TObject*, char& key) {
        KeyRule(MonthKeyRule(month.Text(), key), key);
    };
}

}  // namespace assetdesk
