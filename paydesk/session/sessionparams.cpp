/*
 * Fills a session with the parameters of the account set during login. LoadSessionParameters runs
 * the readers in a fixed order, each taking its selects through the function it is given and
 * writing straight into the session. The caller must already have set the business date (gvYWRQ)
 * and the wage category (gvLBDM), since periods, pay run and item names are looked up by them. In
 * most readers a missing row leaves the fields as they were, so the defaults of a new session
 * stand.
 */
#include "paydesk/session/sessionparams.h"

#include "common/session/datamodulepubvexo.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"

namespace paydesk {

namespace {

// Trimming matters because the values are compared with short codes such as "1" or "G", which
// padding would defeat.
std::string Text(const data::TDataSet& row, const char* column) {
    return std::string(base::Trim(common::FieldText(row, column)));
}

// The limit counts bytes of the GBK form, not characters.
std::string Cut(const std::string& text, int bytes) {
    return base::GbkLeft(text, bytes);
}

void ReadLedgerParameters(TPaySession& s, const TSelect& select) {
    data::TClientDataSet& aux = select("select * from GL_Fzxlb Where lbdm=4");
    if (!aux.IsEmpty()) s.BudgetSubjectRule = Cut(Text(aux, "lbfj"), 20);
    // Each set is closed before the next select, because the given function may reuse one data
    // set, as StaticPubSelect does.
    aux.Close();

    data::TClientDataSet& ledger = select("select * from GL_Ztcs");
    if (!ledger.IsEmpty()) {
        s.gvCWZG = Cut(Text(ledger, "cwzg"), 8);
        const std::string kind = Text(ledger, "ztlb");
        // Either letter marks a group account set; anything else, an empty value included, does
        // not.
        s.gvJTZT = kind == "G" || kind == "S";
        s.gvBWBDM = Cut(Text(ledger, "bwbdm"), 4);
        s.gvHSDWDM = Cut(Text(ledger, "hsdwdm"), 4);
        s.gvHSDWMC = Cut(Text(ledger, "hsdwmc"), 40);
        s.gvBMBMFA = Cut(Text(ledger, "bmbmfa"), 17);
        s.gvGSBMFA = Cut(Text(ledger, "gsbmfa"), 12);
    }
    ledger.Close();
}

void ReadPeriods(TPaySession& s, const TSelect& select) {
    // The year must be set first, as both queries below use it. The business date has to be
    // yyyymmdd, the form in which it is compared with the period bounds.
    s.gvFFND = s.gvYWRQ.substr(0, 4);
    data::TClientDataSet& count =
        select("select count(*) qs from pubKJQJ where kjnd=" + base::QuotedStr(s.gvFFND));
    s.gvQJS = count.IsEmpty() ? 0 : count.FieldByName("qs").AsInteger();
    count.Close();
    data::TClientDataSet& period = select(
        "Select kjqjxh from PubKjqj where Kjnd = " + base::QuotedStr(s.gvFFND) +
        " and  qsrq<=" + base::QuotedStr(s.gvYWRQ) + " and jsrq>=" + base::QuotedStr(s.gvYWRQ));
    // Cleared first, so a date that lies in no period leaves an empty text and not an earlier
    // period.
    s.gvKJQJ.clear();
    if (!period.IsEmpty()) {
        const std::string number = Text(period, "kjqjxh");
        s.gvKJQJ = s.gvFFND + (number.size() == 1 ? "0" + number : number);
    }
    period.Close();
}

void ReadPayrollParameters(TPaySession& s, const TSelect& select) {
    data::TClientDataSet& row = select("select * from GZ_Ztcs");
    if (!row.IsEmpty()) {
        // A start given as a month is completed to its first day: "202403" becomes "20240301". An
        // empty start falls back to the business date.
        std::string start = Text(row, "qyrq");
        if (start.empty()) start = s.gvYWRQ;
        if (start.size() == 6) start += "01";
        s.gvQYRQ = Cut(start, 8);
        s.gvLXFJ = Cut(Text(row, "zglxfj"), 17);
        s.gvPZLXDM = Text(row, "pzlxdm");
        s.gvPZLXMC = Text(row, "pzlxmc");
    }
    row.Close();
}

// Takes the switches and the number of the open pay run from the category's latest GZ_MONTH date;
// gvGSDM and gvLBDM must be set before.
void ReadLatestMonth(TPaySession& s, const TSelect& select) {
    const std::string company = base::QuotedStr(s.gvGSDM);
    const std::string category = base::QuotedStr(s.gvLBDM);
    data::TClientDataSet& row =
        select("Select * from GZ_MONTH where gsdm=" + company + " and lbdm=" + category +
               " and jzdate =(select  Max(jzdate) from Gz_Month Where gsdm = " + company +
               " and lbdm = " + category + ") order by jzcs desc");
    // A run closed on the day it was opened leaves two rows of that date: the open run is the
    // higher.
    if (!row.IsEmpty()) {
        s.gvYHDF = Text(row, "yhdf") == "1";
        s.gvKSBZ = Text(row, "ksbz") == "1";
        s.gvKLBZ = Text(row, "klbz") == "1";
        const std::string unit = Text(row, "klsz");
        const char* letters[] = {"5", "Y", "J", "F"};
        // At most one flag comes out true: "Y" sets only gvKLSZ[1], and an unknown or empty unit
        // sets none.
        for (std::size_t i = 0; i < 4; ++i) s.gvKLSZ[i] = unit == letters[i];
        // A pay run is never numbered below 1, even when the stored number is 0.
        s.gvJZCS = std::max(1, row.FieldByName("jzcs").AsInteger());
    }
    row.Close();
}

// The category may show its department code and name items under names of its own; they are picked
// out here by their fixed field names bmdm and bmmc.
void ReadDepartmentItemNames(TPaySession& s, const TSelect& select) {
    data::TClientDataSet& items =
        select("select FieldName,Name from GZ_Ysgzx where gsdm=" + base::QuotedStr(s.gvGSDM) +
               " and lbdm=" + base::QuotedStr(s.gvLBDM));
    for (items.First(); !items.Eof(); items.Next()) {
        const std::string field = Text(items, "FieldName");
        if (base::SameText(field, "bmdm")) s.gvBMDMName = Text(items, "Name");
        if (base::SameText(field, "bmmc")) s.gvBMMCName = Text(items, "Name");
    }
    items.Close();
}

}  // namespace

// The two department names come first because they vary by category; the rest of the list is
// fixed.
std::vector<std::string> StandardItemNames(const std::string& bmdmName,
                                           const std::string& bmmcName) {
    std::vector<std::string> names{bmdmName, bmmcName};
    for (const char* name :
         {"职员类型代码", "职员类型", "职员代码", "职员姓名",     "计税方法",    "代发银行代码",
          "个人账号",     "发放时间", "发放次数", "基本工资",     "岗位工资",    "工龄工资",
          "福利费",       "副食补贴", "交补",     "奖金",         "事假天数",    "事假扣款",
          "病假天数",     "病假扣款", "岗位津贴", "洗理费",       "加班费",      "生活补助",
          "应发合计",     "扣款合计", "实发合计", "存零",         "补零",        "个人所得税",
          "身份证号码",   "职务",     "职称",     "预算科目代码", "预算科目名称"})
        names.push_back(name);
    return names;
}

// On a base::Exception it returns false with the message in failure. The session may then be half
// filled, so the caller must discard it; other exception types pass through.
bool LoadSessionParameters(TPaySession& s, const TSelect& select, std::string& failure) {
    // This setting lies outside the session and stays changed even when loading fails.
    base::ShortDateFormat = "yyyy-mm-dd";
    for (bool* flag : {&s.GblMusic, &s.GblSound, &s.GblSoundNum, &s.GblSoundHint, &s.GblVoiceInput,
                       &s.GblVoiceInputOn})
        *flag = false;
    // The company is set before the readers run, because the pay run and item queries filter by
    // it.
    s.gvGSDM = " ";
    try {
        ReadLedgerParameters(s, select);
        ReadPeriods(s, select);
        ReadPayrollParameters(s, select);
        ReadLatestMonth(s, select);
        ReadDepartmentItemNames(s, select);
    } catch (const base::Exception& e) {
        failure = e.Message();
        return false;
    }
    // Built only now, since the two department names are known only after ReadDepartmentItemNames.
    s.gvStdItemNames = StandardItemNames(s.gvBMDMName, s.gvBMMCName);
    return true;
}

}  // namespace paydesk
