/*
 * Runs the report routines for the logged-in session. A wrapper that queries opens a provider
 * database, takes a fresh scope from the session and hands both to the matching routine. Some
 * wrappers catch a failure, show one message and give back an empty result; the others let an
 * exception pass, so their callers must be ready for it. The two checks at the end test the year
 * and run boxes, tell the operator what is wrong and lead back to the box to correct.
 */
#include "paydesk/reports/reportsession.h"

#include "common/controls/mwcombotree.h"
#include "common/controls/thfilter.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/spin.h"

namespace paydesk::reports {

namespace {

void Inform(const std::string& text) {
    ShowMessageBox(text, pmInformation);
}

using base::Trimmed;

// SetFocus on a control that cannot take the focus raises an error in the VCL, hence the test.
// Selecting all lets the next typing replace the refused value.
void FocusAndSelect(vcl::TSpinEdit& box) {
    if (box.CanFocus()) box.SetFocus();
    box.SelectAll();
}

}  // namespace

// A copy taken at the time of the call: a later change of company, category or pay run in the
// session needs a new scope. The field names given to BuildRightsFilter must be those of the
// tables the conditions are joined to.
TReportScope SessionReportScope() {
    const TPaySession& session = Session();
    TReportScope s;
    s.gsdm = session.gvGSDM;
    s.lbdm = session.gvLBDM;
    s.jtzt = session.gvJTZT;
    s.jzcs = session.gvJZCS;
    s.qyrq = session.gvQYRQ;
    s.bmbmfa = session.gvBMBMFA;
    s.lxfj = session.gvLXFJ;
    s.dTitle = session.gvDTitle;
    s.departmentRights = BuildRightsFilter("0", "bmdm");
    s.typeRights = BuildRightsFilter("L", "lxdm");
    s.employeeRights = BuildRightsFilter("2", "zydm");
    return s;
}

wages::TProviderPayrollDatabase ReportDatabase() {
    return wages::TProviderPayrollDatabase(*TDataModuleClient::Instance().ClientDataSetStaticGart.RemoteServer(),
                                           "ProviderStaticGart", "ProviderDynamicGart");
}

void LoadWageFieldList() {
    try {
        wages::TProviderPayrollDatabase db = ReportDatabase();
        LoadWageFieldList(db, SessionReportScope());
    } catch (const base::Exception&) {
        // The list was cleared before the request, so after this message it may be empty.
        Inform(DatabaseTrouble);
    }
}

// Has no catch of its own: the routine it calls already answers false when the select fails.
bool AccountCodeExists(const std::string& code) {
    wages::TProviderPayrollDatabase db = ReportDatabase();
    return AccountCodeExists(db, SessionReportScope(), code);
}

void FillCodeTreeCombo(const std::string& kind, common::TmwComboTree& tree, const std::string& rootCaption) {
    try {
        wages::TProviderPayrollDatabase db = ReportDatabase();
        FillCodeTreeCombo(db, SessionReportScope(), kind, tree.Items(), rootCaption);
    } catch (const base::Exception&) {
        Inform(DatabaseTrouble);
    }
}

int QueryCurrentPayRun() {
    try {
        wages::TProviderPayrollDatabase db = ReportDatabase();
        return QueryCurrentPayRun(db, SessionReportScope());
    } catch (const base::Exception&) {
        Inform(DatabaseTrouble);
        // 0 is also the answer when the current run has no row; only the message tells the two
        // apart.
        return 0;
    }
}

void BuildSumSelectList(data::TDataSet& items, common::TTHFilter& filter, std::string& totalRow,
                        std::string& columns) {
    BuildSumSelectList(items, filter.GridCols(), Session().gvDTitle, totalRow, columns);
}

TCodeName LookupCodeName(const std::string& kind, const std::string& code) {
    try {
        wages::TProviderPayrollDatabase db = ReportDatabase();
        return LookupCodeName(db, SessionReportScope(), kind, code);
    } catch (const base::Exception&) {
        Inform(DatabaseTrouble);
        return {};
    }
}

// Nothing is caught here, so an exception reaches the caller with `first` and `last` unchanged.
void QueryPayYearRange(int& first, int& last) {
    wages::TProviderPayrollDatabase db = ReportDatabase();
    std::tie(first, last) = QueryPayYearRange(db, SessionReportScope());
}

int QueryMaxPayRun(const std::string& year) {
    wages::TProviderPayrollDatabase db = ReportDatabase();
    return QueryMaxPayRun(db, SessionReportScope(), year);
}

bool CodeHasNoChildren(const std::string& kind, const std::string& code) {
    wages::TProviderPayrollDatabase db = ReportDatabase();
    return CodeHasNoChildren(db, SessionReportScope(), kind, code);
}

void FillWageItemCombo(vcl::TComboBox& box) {
    try {
        wages::TProviderPayrollDatabase db = ReportDatabase();
        // The names are fetched completely before the first Add, so a failed request adds none.
        // Entries already in the box stay, and a caller that refills it must clear it first.
        for (const std::string& name : WageItemNames(db, SessionReportScope())) box.Items().Add(name);
    } catch (const base::Exception&) {
        Inform(DatabaseTrouble);
    }
}

std::string LookupItemFieldName(const std::string& name) {
    std::string field;
    try {
        wages::TProviderPayrollDatabase db = ReportDatabase();
        field = LookupItemFieldName(db, SessionReportScope(), name);
    } catch (const base::Exception&) {
        Inform(DatabaseTrouble);
        // Leaves before the test below, so a failed request does not also bring the message that
        // the item does not exist.
        return {};
    }
    if (field.empty()) Inform("没有这样的工资项。");
    return field;
}

// Sets the box's limits to the years with data, then refuses a year outside them and last a year
// without a pay run. The order matters, because the last query needs a year that has passed the
// range test.
bool CheckReportYear(vcl::TSpinEdit& year) {
    year.SetMaxLength(4);
    int first = 0, last = 0;
    QueryPayYearRange(first, last);
    year.SetMinValue(first);
    year.SetMaxValue(last);
    const std::string text = Trimmed(year.Text());
    // `text` was read before this, so an empty box now shows the last year but is still refused,
    // and the operator confirms the proposed year by trying again.
    if (text.empty()) year.SetText(std::to_string(last));
    const std::string firstText = std::to_string(first), lastText = std::to_string(last);
    // Years are compared as text, which agrees with their numeric order as long as both sides have
    // four digits. With data for 2003 to 2006, "2005" passes, "2007" is above the range and "200"
    // is too short.
    if (text.size() < 4 || text < firstText || text > lastText) {
        Inform(first == last ? "对不起，您输入的年度内无数据，\r\n本系统只在" + lastText + "年内有业务数据!"
                             : "对不起，您输入的年度内无数据，\r\n本系统只在" + firstText + "-" + lastText +
                                   "年内有业务数据!");
        FocusAndSelect(year);
        return false;
    }
    if (QueryMaxPayRun(text) != 0) return true;
    Inform(year.Text() + " 年没有发放工资，请重新输入查询年度。");
    if (year.Enabled()) FocusAndSelect(year);
    return false;
}

// Either box may be empty, which leaves that end of the range open; two empty boxes pass. The
// upper limits are the boxes' own MaxValue, which must be set beforehand, while the queried number
// of runs only goes into the message.
bool CheckPayRunRange(vcl::TSpinEdit& year, vcl::TSpinEdit& start, vcl::TSpinEdit& end) {
    const int runs = QueryMaxPayRun(Trimmed(year.Text()));
    const std::string s = Trimmed(start.Text()), e = Trimmed(end.Text());
    // Text that is no number gives 0 and is then refused as not positive.
    const int sv = std::atoi(s.c_str()), ev = std::atoi(e.c_str());
    const std::string tooMany =
        "对不起，" + year.Text() + "年只发了" + std::to_string(runs) + " 次工资，请重新输入!";
    auto refuse = [](const std::string& text, vcl::TSpinEdit& box) {
        Inform(text);
        FocusAndSelect(box);
        return false;
    };
    constexpr const char* Positive = "对不起，发放工资次数为大于零的数!";
    if (!s.empty() && sv <= 0) return refuse(Positive, start);
    if (!e.empty() && ev <= 0) return refuse(Positive, end);
    if (!s.empty() && !e.empty()) {
        // A MaxValue of 0 means no limit. With 12 in both boxes, 3 to 13 is refused at the end box
        // as too many, and 5 to 3 passes both limits but fails the order test below.
        if (start.MaxValue() > 0 && sv > start.MaxValue()) return refuse(tooMany, start);
        if (end.MaxValue() > 0 && ev > end.MaxValue()) return refuse(tooMany, end);
        if (sv > ev) return refuse("对不起，查询的起始发放次数\r\n不能大于结束的发放次数", end);
        return true;
    }
    if (!s.empty() && start.MaxValue() > 0 && sv > start.MaxValue()) return refuse(tooMany, start);
    if (!e.empty() && end.MaxValue() > 0 && ev > end.MaxValue()) return refuse(tooMany, end);
    return true;
}

}  // namespace paydesk::reports
