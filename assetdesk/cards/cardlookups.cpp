/*
 * Answers questions about cards, change records and code tables by building a select, running it
 * through the shared context's database and reducing the result to a text, a number or a yes/no.
 * The private helpers Text, TrimmedText, Integer and Exists do that reduction, so the meaning of
 * an empty result is settled there. Nothing is cached, so a repeated call reads the database
 * again. The numbering routines only read the highest number in use and reserve nothing. Some
 * routines catch database failures and the rest let them through, so callers must know which kind
 * they use.
 */
#include "assetdesk/cards/cardlookups.h"

#include <cmath>

#include "assetdesk/cards/cardtexts.h"
#include "assetdesk/cards/systemchanges.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "platform/bde/valuetext.h"

namespace assetdesk {

using bde::QuotedStr;

namespace {

// Guards a name that goes into a statement as an identifier, where quoting as a literal can't
// help. Only ASCII letters, underscores and, after the first character, digits pass: "gzl01" does,
// "1a" and "a b" don't.
bool IsColumnName(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char ch = name[i];
        bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '_';
        if (!letter && !(i > 0 && ch >= '0' && ch <= '9')) return false;
    }
    return true;
}

}  // namespace

// The column is pasted in as it stands, so it must be a name fixed in the code; only the value is
// quoted. The text starts with a blank to follow a table name directly, and callers append further
// " and" conditions.
std::string TCardLookups::Where(const std::string& column, const std::string& value) const {
    return " where " + c_.Company() + " and " + column + "=" + QuotedStr(value);
}

std::string TCardLookups::Text(const std::string& sql) const {
    TQueryRows rows = Select(sql);
    if (rows.Empty() || rows.rows[0].empty()) return {};
    return bde::DisplayText(rows.rows[0][0]);
}

std::string TCardLookups::TrimmedText(const std::string& sql) const {
    TQueryRows rows = Select(sql);
    if (rows.Empty() || rows.rows[0].empty() || rows.rows[0][0].IsNull()) return {};
    return std::string(base::Trim(rows.rows[0][0].AsString()));
}

// The null test matters for max(): over no rows it still returns one row, holding null, which
// becomes 0 here. Values are read as floating point and rounded to the nearest integer rather than
// cut off.
int TCardLookups::Integer(const std::string& sql) const {
    TQueryRows rows = Select(sql);
    if (rows.Empty() || rows.rows[0].empty() || rows.rows[0][0].IsNull()) return 0;
    return static_cast<int>(std::lround(rows.rows[0][0].AsFloat()));
}

// Selects the codes made of the prefix and n digits, takes the highest serial among them and
// builds the code from it. With n = 3 the pattern is the prefix followed by "[0-9][0-9][0-9]". A
// length setting that is no number counts as 0.
bool TCardLookups::NextAssetCode(const std::string& prefix, std::string& code) const {
    code.clear();
    int n = base::StrToIntDef(c_.session.GszAssetCodeLength, 0);
    std::string pattern = LikeLiteral(prefix);
    for (int i = 0; i < n; ++i) pattern += "[0-9]";
    TQueryRows rows;
    try {
        rows = Select("select gddm from FA_KP where " + c_.Company() + " and gddm like " +
                      QuotedStr(pattern) + " order by gddm");
    } catch (const base::EDatabaseError&) {
        c_.Show(TCardMessage::Kind::Warning, NoDatabaseText);
        return false;
    }
    long long serial = 0;
    // Rows come in ascending order, so walking back meets the highest code first. The index is
    // tested before it is decremented, which lets the unsigned counter reach row 0 and stop.
    for (std::size_t i = rows.rows.size(); i-- > 0;) {
        std::string found = bde::DisplayText(rows.rows[i][0]);
        // For a text shorter than n the subtraction below would wrap around and substr would
        // throw.
        if (static_cast<int>(found.size()) < n) continue;
        std::string tail = found.substr(found.size() - static_cast<std::size_t>(n));
        if (IsIntegerText(tail)) {
            serial = base::StrToInt64(tail);
            break;
        }
    }
    // The serial after the highest must still fit in n digits. With n = 3, a highest of 998 passes
    // because 1000 > 999, while 999 fails because 1000 > 1000 is false. With n = 0 and no serial
    // found, 1 > 1 is false too, so the warning appears.
    if (std::pow(10.0, n) > static_cast<double>(serial + 1))
        code = prefix + PaddedSerial(serial, c_.session.GszAssetCodeLength);
    else
        c_.Show(TCardMessage::Kind::Warning, "本级固定资产代码已满,不能自动生成固定资产代码");
    // True only means that the database answered; a full range also ends here, so callers must
    // test the code for being empty.
    return true;
}

int TCardLookups::MaxCardNumber() const {
    return Integer("select max(kpbh) from FA_KP where " + c_.Company());
}

int TCardLookups::MaxChangeNumber() const {
    return Integer("select max(bddbh) from FA_BDD where " + c_.Company());
}

int TCardLookups::MaxAttachedEquipmentNumber() const {
    return Integer("select max(sbbh) from FA_FSSB where " + c_.Company());
}

int TCardLookups::MaxCardEquipmentNumber(const std::string& gddm) const {
    return Integer("select max(sbbh) from FA_FSSB" + Where("gddm", gddm));
}

std::string TCardLookups::NewAssetChangeNumberText(const std::string& gddm) const {
    return TrimmedText("select bddbh from FA_BDD" + Where("gddm", gddm) +
                       " and bdlx='1' and ysh='1'");
}

std::string TCardLookups::ChangeNumberTextInMonth(const std::string& gddm,
                                                  const std::string& month) const {
    // Compares the first six characters of the stored date, so the month must be given as six
    // digits such as "202403". No order is set: with several records in the month, the server
    // decides which number comes first.
    return TrimmedText("select bddbh from FA_BDD" + Where("gddm", gddm) +
                       " and substring(bdrq,1,6)=" + QuotedStr(month));
}

bool TCardLookups::AssetCodeExists(const std::string& gddm) const {
    try {
        return Exists("select gddm from FA_KP" + Where("gddm", gddm));
    } catch (const base::EDatabaseError&) {
        // A failed query looks the same as an absent code here, whereas CardNumberExists and
        // ChangeNumberExists pass the failure on.
        return false;
    }
}

bool TCardLookups::CardNumberExists(int kpbh) const {
    return Exists("select kpbh from FA_KP where " + c_.Company() +
                  " and kpbh=" + base::IntToStr(kpbh));
}

bool TCardLookups::ChangeNumberExists(int bddbh) const {
    return Exists("select bddbh from FA_BDD where " + c_.Company() +
                  " and bddbh=" + base::IntToStr(bddbh));
}

// Counts the record whether audited or not, unlike NewAssetChangeNumberText, which wants an
// audited one.
bool TCardLookups::HasNewAssetChangeRecord(const std::string& gddm) const {
    return Exists("select bddbh from FA_BDD" + Where("gddm", gddm) + " and bdlx='1'");
}

bool TCardLookups::IsCardAudited(const std::string& gddm) const {
    return Exists("select gddm from FA_KP" + Where("gddm", gddm) + " and ysh='1'");
}

bool TCardLookups::HasUnauditedChangeInMonth(const std::string& gddm,
                                             const std::string& date) const {
    // The date is cut to its month: "20240315" searches for dates beginning with "202403". A
    // record whose kind or audit flag is null matches neither comparison and so doesn't count.
    return Exists("select bddbh from FA_BDD" + Where("gddm", gddm) +
                  " and ysh='0' and bdlx<>'2' and bdrq like " +
                  QuotedStr(LikeLiteral(date.substr(0, 6)) + "%"));
}

bool TCardLookups::HasOpenChangeThisMonth(const std::string& gddm, const std::string& date) const {
    // isnull keeps records without a reason in the test: comparing a null with <> yields unknown,
    // and the server would drop the row.
    return Exists("select bddbh from FA_BDD" + Where("gddm", gddm) +
                  " and ysh in ('0', ' ') and isnull(bmyy, '')<>" + QuotedStr(ValueDecreaseReason) +
                  " and bdrq like " + QuotedStr(LikeLiteral(date.substr(0, 6)) + "%"));
}

bool TCardLookups::IsCardWrittenOff(const std::string& gddm) const {
    try {
        return Text("select yzx from FA_KP" + Where("gddm", gddm)) == "1";
    } catch (const base::EDatabaseError&) {
        c_.Show(TCardMessage::Kind::Warning, NoDatabaseText);
        return false;
    }
}

bool TCardLookups::CardColumnHasData(const std::string& column) const {
    try {
        // The name comes from the card-item table: only a plain column name is taken.
        if (!IsColumnName(column)) throw base::EDatabaseError("Invalid column name " + column);
        // A refused name raises inside this try, so it ends in the same warning and false as a
        // failed query. The select has no condition and brings back the column for every card, so
        // its cost grows with the table.
        TQueryRows rows = Select("select [" + column + "] from FA_KP");
        for (const auto& row : rows.rows)
            if (!bde::DisplayText(row[0]).empty()) return true;
        return false;
    } catch (const base::EDatabaseError&) {
        c_.Show(TCardMessage::Kind::Warning, NoDatabaseText);
        return false;
    }
}

// Counts the departments whose code begins with this one, the department itself included, so
// exactly 1 means nothing lies below it. With "01" and "0101" stored, "01" counts 2 and is no
// leaf. The code passed should be an existing one, as the count doesn't tell which row matched.
bool TCardLookups::IsLeafDepartment(const std::string& bmdm) const {
    return Integer("select count(*) from PUBBMXX where " + c_.Company() + " and bmdm like " +
                   QuotedStr(LikeLiteral(bmdm) + "%")) == 1;
}

bool TCardLookups::DepartmentNameExists(const std::string& name) const {
    return Exists("select bmdm from PUBBMXX" + Where("BMMC", name));
}

bool TCardLookups::MethodNameExists(const std::string& name) const {
    return Exists("select zjffdm from FA_ZJFF" + Where("ZJFFMC", name));
}

bool TCardLookups::ProjectNameExists(const std::string& name) const {
    return Exists("select XMMC from GL_XMZL" + Where("XMMC", name));
}

bool TCardLookups::UsageStateNameExists(const std::string& name) const {
    return Exists("select zkdm from FA_SYZK" + Where("ZKMC", name));
}

bool TCardLookups::IncreaseWayNameExists(const std::string& name) const {
    return Exists("select zjdm from FA_ZJFS" + Where("ZJFS", name));
}

bool TCardLookups::DecreaseWayNameExists(const std::string& name) const {
    return IncreaseWayNameExists(name);
}

// Recognises the method by its name, not its number, so the name stored in FA_ZJFF must equal this
// text exactly. An unknown number gives an empty name and therefore false.
bool TCardLookups::IsWorkloadMethod(int zjffdm) const {
    return Text("select zjffmc from FA_ZJFF where " + c_.Company() +
                " and zjffdm=" + base::IntToStr(zjffdm)) == "工作量法";
}

// Only the flag "0" counts; an unknown category yields an empty text and so is treated as
// depreciating.
bool TCardLookups::IsNonDepreciatingCategory(const std::string& lbdm) const {
    return CategoryAccrualFlagByCode(lbdm) == "0";
}

// Looks up the FA_RQ row by the month part of the date alone, so any day of the month gives the
// same answer. A month without a row counts as not made.
bool TCardLookups::MonthDepreciationVoucherMade(const std::string& date) const {
    return Text("select zjpz from FA_RQ where " + c_.Company() + " and rq like " +
                QuotedStr(LikeLiteral(date.substr(0, 6)) + "%")) == "1";
}

int TCardLookups::CardNumberByAssetCode(const std::string& gddm) const {
    return Integer("select kpbh from FA_KP" + Where("gddm", gddm));
}

std::string TCardLookups::GetCardStartDate(const std::string& gddm) const {
    return Text("select ksrq from FA_KP" + Where("gddm", gddm));
}

std::string TCardLookups::DepartmentCodeByName(const std::string& name) const {
    return Text("select bmdm from PUBBMXX" + Where("bmmc", name));
}

std::string TCardLookups::DepartmentNameByCode(const std::string& bmdm) const {
    return Text("select bmmc from PUBBMXX" + Where("bmdm", bmdm));
}

std::string TCardLookups::DepartmentDepreciationAccount(const std::string& bmdm) const {
    return Text("select kmdm from FA_BMZJ" + Where("bmdm", bmdm));
}

std::string TCardLookups::UsageStateNameByCode(const std::string& zkdm) const {
    return Text("select zkmc from FA_SYZK" + Where("zkdm", zkdm));
}

std::string TCardLookups::UsageStateCodeByName(const std::string& name) const {
    return Text("select zkdm from FA_SYZK" + Where("zkmc", name));
}

int TCardLookups::MethodCodeByName(const std::string& name) const {
    return Integer("select zjffdm from FA_ZJFF" + Where("zjffmc", name));
}

std::string TCardLookups::MethodNameByCode(int zjffdm) const {
    try {
        return Text("select zjffmc from FA_ZJFF where " + c_.Company() +
                    " and zjffdm=" + base::IntToStr(zjffdm));
    } catch (const base::EDatabaseError&) {
        return {};
    }
}

std::string TCardLookups::ChangeWayCodeByName(const std::string& name) const {
    return Text("select zjdm from FA_ZJFS" + Where("zjfs", name));
}

int TCardLookups::CategoryMethodCode(const std::string& lbdm) const {
    return Integer("select zjff from FA_GDLB" + Where("lbdm", lbdm));
}

std::string TCardLookups::CategoryAccrualFlagByCode(const std::string& lbdm) const {
    return Text("select jtss from FA_GDLB" + Where("lbdm", lbdm));
}

std::string TCardLookups::CategoryAccrualFlagByName(const std::string& name) const {
    return Text("select jtss from FA_GDLB" + Where("lbmc", name));
}

std::string TCardLookups::LookupCategoryName(const std::string& lbdm) const {
    return Text("select lbmc from FA_GDLB" + Where("lbdm", lbdm));
}

// Tells a missing category from one with an empty name, which LookupCategoryName can't. When it
// returns false, name keeps its former value.
bool TCardLookups::CategoryNameByCode(const std::string& lbdm, std::string& name) const {
    TQueryRows rows = Select("select lbmc from FA_GDLB" + Where("lbdm", lbdm));
    if (rows.Empty()) return false;
    name = bde::DisplayText(rows.rows[0][0]);
    return true;
}

int TCardLookups::CategoryCardStyle(const std::string& lbdm) const {
    return Integer("select kpys from FA_GDLB where lbdm=" + QuotedStr(lbdm));
}

int TCardLookups::RemainingLifeMonths(const std::string& gddm) const {
    try {
        TQueryRows rows = Select("select yjnx, yyyf from FA_KP" + Where("gddm", gddm));
        if (rows.Empty()) return 0;
        // A life of 5 years with 14 months used gives 5 × 12 − 14 = 46. The result isn't held at
        // 0, so a card used beyond its life gives a negative number.
        return rows.Value(0, "yjnx").AsInteger() * 12 - rows.Value(0, "yyyf").AsInteger();
    } catch (const base::Exception&) {
        return 0;
    }
}

double TCardLookups::SumCardWorkload(const std::string& gddm, const std::string& year,
                                     int fromMonth, int toMonth) const {
    std::string sum;
    // Adds one column per month, so January to March becomes a sum of three terms. Each term has
    // its own isnull, because a single null month would otherwise make the whole sum null and the
    // result 0.
    for (int m = fromMonth; m <= toMonth; ++m)
        sum += (sum.empty() ? "" : "+") + std::string("isnull(gzl") + TwoDigitMonth(m) + ",0)";
    // A start month after the end month leaves no terms; returning here avoids a select without a
    // column.
    if (sum.empty()) return 0;
    TQueryRows rows = Select("select " + sum + " from FA_GZL" + Where("gddm", gddm) +
                             " and kjnd=" + QuotedStr(year));
    if (rows.Empty() || rows.rows[0][0].IsNull()) return 0;
    return rows.rows[0][0].AsFloat();
}

bool TCardLookups::CheckCodeNameText(const std::string& kind, std::string& text) const {
    struct TCodeTable {
        const char* table;
        const char* code;
        const char* name;
        const char* missing;
    };
    static const TCodeTable Company{"PubGszl", "gsdm", "gsmc", "输入的公司不存在,请重新输入"};
    static const TCodeTable Department{"PUBBMXX", "bmdm", "bmmc", "输入的部门不存在,请重新输入"};
    static const TCodeTable Category{"FA_GDLB", "lbdm", "lbmc", "输入的类别不存在,请重新输入"};
    // Any kind other than "GS" and "BM" is handled as a category.
    const TCodeTable& t = kind == "GS" ? Company : kind == "BM" ? Department : Category;

    // Only a company's text is trimmed. For the other kinds a leading blank stays and makes the
    // code part below empty, leaving the rest as the name.
    std::string typed = kind == "GS" ? std::string(base::Trim(text)) : text;
    if (typed.empty()) return true;
    std::size_t blank = typed.find(' ');
    // The text splits at its first blank: "01 Office" gives code "01" and name "Office". Without a
    // blank both parts are the whole text, so it is tried first as a code and then as a name.
    std::string code = blank == std::string::npos ? typed : typed.substr(0, blank);
    std::string name = blank == std::string::npos ? typed : typed.substr(blank + 1);
    // Table and column names come from the fixed entries above; only the typed value varies, and
    // it is quoted. Both searches return code and name in the same order, which the rewriting
    // below relies on.
    auto find = [&](const char* column, const std::string& value) {
        return Select(std::string("select ") + t.code + ", " + t.name + " from " + t.table +
                      " where " + column + "=" + QuotedStr(value));
    };
    try {
        TQueryRows rows = find(t.code, code);
        // The name is tried only when the code finds nothing, so a code match wins and a name that
        // disagrees with it is replaced by the stored one.
        if (rows.Empty()) rows = find(t.name, name);
        if (rows.Empty()) {
            c_.Show(TCardMessage::Kind::Information, t.missing);
            return false;
        }
        // The text is rewritten only on a match; when nothing is found or the query fails, the
        // operator's entry stays as typed.
        text = bde::DisplayText(rows.rows[0][0]) + " " + bde::DisplayText(rows.rows[0][1]);
        return true;
    } catch (const base::EDatabaseError&) {
        c_.Show(TCardMessage::Kind::Warning, NoDatabaseText);
        return false;
    }
}

}  // namespace assetdesk
