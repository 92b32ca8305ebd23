/*
 * Carries one kind of change over a range of cards, from the list of kinds to the inserted change
 * records. The Kinds table ties the text of a kind to its letter and to the card column it needs,
 * and the later steps work with the letter. LoadChangeRangeCards fills the card fields that
 * CheckCardForChange compares with the new value and that BeforeValue writes into the record, so
 * all three must be given the same kind. Cards are only read here; the records go in with ysh '0',
 * still to be audited.
 */
#include "assetdesk/cards/batchchange.h"

#include <cmath>

#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cards/cardtexts.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

using bde::QuotedStr;

namespace {

// One kind of change. A codeColumn is loaded into card.code and also makes the insert keep only
// the code part of the picked value; an extraColumn is loaded into card.extra. Either is null
// where the common columns are enough.
struct TKind {
    const char* text;
    const char* letter;
    const char* codeColumn;   // the card's code the value replaces
    const char* extraColumn;  // the card's number loaded besides the common ones
};

// The order is also the order of the texts that ChangeKindTexts offers. Kind F has no codeColumn
// although its value is picked as code and name: its code, zjff, is among the common columns, so
// the insert names F separately.
const TKind Kinds[] = {
    {"资产减少", "2", nullptr, nullptr},     {"原值增加", "Z", nullptr, nullptr},
    {"原值减少", "J", nullptr, nullptr},     {"累计折旧变动", "L", nullptr, nullptr},
    {"工作总量变动", "G", nullptr, "gzzl"},  {"净残值变动", "C", nullptr, nullptr},
    {"净残值率变动", "A", nullptr, nullptr}, {"所属部门变动", "Y", "bmdm", nullptr},
    {"折旧方法变动", "F", nullptr, nullptr}, {"使用部门变动", "U", "sybmdm", nullptr},
    {"使用状况变动", "S", "zkdm", nullptr},  {"类别变动", "T", "lbdm", nullptr},
    {"使用年限变动", "N", nullptr, nullptr}, {"减值准备", "B", nullptr, "jzzbj"}};

// Null for a letter not in the table; callers test for it before they use a column.
const TKind* KindOf(const std::string& letter) {
    for (const TKind& k : Kinds)
        if (letter == k.letter) return &k;
    return nullptr;
}

double Number(const data::Variant& v) {
    return v.IsNull() ? 0.0 : v.AsFloat();
}

// The code of a picked "code name" text: the part before the first blank.
std::string CodeOf(const std::string& value) {
    // A text without a blank gives an empty code, not the whole text: "0101 财务部" gives "0101",
    // "0101" gives "".
    const std::size_t blank = value.find(' ');
    return blank == std::string::npos ? std::string() : value.substr(0, blank);
}

}  // namespace

std::vector<std::string> ChangeKindTexts(const std::string& accountingKind) {
    // This subset leaves out the kinds for accumulated depreciation, total workload, salvage and
    // method. Its texts must match those in Kinds exactly, because ChangeKindCode compares whole
    // texts.
    if (accountingKind == "0")
        return {"资产减少",     "原值增加", "原值减少",     "所属部门变动", "使用部门变动",
                "使用状况变动", "类别变动", "使用年限变动", "减值准备"};
    std::vector<std::string> texts;
    for (const TKind& k : Kinds) texts.push_back(k.text);
    return texts;
}

std::string ChangeKindCode(const std::string& text) {
    for (const TKind& k : Kinds)
        if (text == k.text) return k.letter;
    return {};
}

bool ChangeKindIsNumber(const std::string& letter) {
    // The length test is needed because find also succeeds for an empty string and for runs such
    // as "ZJ".
    return std::string("2ZJLGCABN").find(letter) != std::string::npos && letter.size() == 1;
}

// Returns the reason why the range can't be changed, or an empty text when it can. Records are
// joined to their cards because department and category stand on the card; an empty code leaves
// that side of the range open.
std::string TBatchChange::RangeRefusal(const std::string& kind, const std::string& bmdm,
                                       const std::string& lbdm) const {
    std::string sql =
        "select count(*) from FA_BDD b, FA_KP k where b.gsdm=k.gsdm and b.gddm=k.gddm and "
        "b.gsdm=" +
        QuotedStr(c_.session.GszCompanyCode) + " and b.bdlx=" + QuotedStr(kind) +
        " and b.ysh='0' and substring(b.bdrq,1,6)=" + QuotedStr(c_.session.BusinessMonth());
    if (!bmdm.empty()) sql += " and k.bmdm=" + QuotedStr(bmdm);
    if (!lbdm.empty()) sql += " and k.lbdm=" + QuotedStr(lbdm);
    TQueryRows rows = c_.db.Select(sql);
    if (!rows.Empty() && Number(rows.rows[0][0]) > 0)
        return "本期间还有未审核同类的变动记录,不能做批量变动";
    // Method, life and usage state are closed once the month's depreciation voucher is made; the
    // other kinds stay open.
    if ((kind == "F" || kind == "N" || kind == "S") &&
        TCardLookups(c_).MonthDepreciationVoucherMade(c_.session.GszBusinessDate))
        return "本期折旧凭证已制,不能做选定的变动";
    return {};
}

std::vector<TBatchChangeCard> TBatchChange::LoadChangeRangeCards(const std::string& kind,
                                                                 const std::string& bmdm,
                                                                 const std::string& lbdm) const {
    const TKind* k = KindOf(kind);
    std::string columns = "gddm, gdmc, zjff, ksrq, yz, ljzj, jcz, jz, jczl, yjnx, yyyf";
    // The aliases let the row loop read "code" and "extra" whichever column the kind asks for.
    if (k && k->codeColumn) columns += std::string(", ") + k->codeColumn + " as code";
    if (k && k->extraColumn) columns += std::string(", ") + k->extraColumn + " as extra";
    // Only audited cards that are not written off and still have value above depreciation and
    // salvage are taken: with yz 10000, ljzj 9500 and jcz 500 a card is left out.
    std::string sql = "select " + columns + " from FA_KP where " + c_.Company() +
                      " and ysh='1' and yzx='0' and yz>ljzj+jcz";
    if (!bmdm.empty()) sql += " and bmdm=" + QuotedStr(bmdm);
    if (!lbdm.empty()) sql += " and lbdm=" + QuotedStr(lbdm);
    TQueryRows rows = c_.db.Select(sql + " order by gddm");
    std::vector<TBatchChangeCard> cards;
    for (std::size_t i = 0; i < rows.rows.size(); ++i) {
        auto text = [&](const char* column) {
            const data::Variant& v = rows.Value(i, column);
            return v.IsNull() ? std::string() : std::string(base::Trim(v.AsString()));
        };
        TBatchChangeCard card;
        card.gddm = text("gddm");
        card.gdmc = text("gdmc");
        card.ksrq = text("ksrq");
        card.zjff = static_cast<int>(Number(rows.Value(i, "zjff")));
        card.yjnx = static_cast<int>(Number(rows.Value(i, "yjnx")));
        card.yyyf = static_cast<int>(Number(rows.Value(i, "yyyf")));
        card.yz = Number(rows.Value(i, "yz"));
        card.ljzj = Number(rows.Value(i, "ljzj"));
        card.jcz = Number(rows.Value(i, "jcz"));
        card.jz = Number(rows.Value(i, "jz"));
        card.jczl = Number(rows.Value(i, "jczl"));
        if (k && k->codeColumn) card.code = text("code");
        if (k && k->extraColumn) card.extra = Number(rows.Value(i, "extra"));
        cards.push_back(card);
    }
    return cards;
}

// Returns the first objection to the new value, or an empty text. The tests on the remaining life
// apply to every kind and come first; those after them depend on the kind.
std::string TBatchChange::CheckCardForChange(const TBatchChangeCard& card, const std::string& kind,
                                             const std::string& value) const {
    // Months of life left: 5 years with yyyf 59 leave 1.
    const int remaining = card.yjnx * 12 - card.yyyf;
    if (remaining < 0) return "逾龄资产不能进行变动操作";
    if (remaining == 1 && !c_.session.FblBDLastMonth)
        return "该资产的使用期已进入最后一个月,不能增加新的变动";
    // Exactly 24 months left still pass: with a life of 5 years, yyyf 36 is accepted and 37
    // refused under this method.
    if (remaining < 24 && TCardLookups(c_).MethodNameByCode(card.zjff) == "双倍余额递减法")
        return "双倍余额递减法折旧时,剩余使用年限最后两年之中,不能进行业务变动。";
    // Kinds picked by code hold no plain number and keep 0 here; the life N is read as an integer
    // further down.
    const double v = ChangeKindIsNumber(kind) && kind != "N" ? base::StrToFloat(value) : 0;
    if (kind == "2" && v != 0) return "资产减少变动后原值必须为零";
    if (kind == "Z") {
        if (v == card.yz) return "变动前后的值相同";
        if (v < card.yz) return "原值增加变动后的原值必须大于变动前的原值";
    }
    if (kind == "J") {
        if (v == card.yz) return "变动前后的值相同";
        if (v > card.yz) return "原值减少变动后的原值必须小于变动前的原值";
        // With the option set, the audit reduces the accumulated depreciation along with the
        // value, so the new value may fall below the present ljzj.
        if (!c_.session.FblYZLJZJ && v <= card.ljzj) return "原值减少变动后的原值必须大于累计折旧";
    }
    if (kind == "L") {
        if (v == card.ljzj) return "变动前后的值相同";
        if (v >= card.yz) return "累计折旧变动后的累计折旧必须小于原值";
    }
    if (kind == "C") {
        if (v == card.jcz) return "变动前后的值相同";
        if (v >= card.jz) return "净残值变动后的净残值必须小于净值";
    }
    if (kind == "B") {
        if (v == card.extra) return "减值准备金变动前后的值相等";
        if (v >= card.jz) return "减值准备金变动后的减值准备金必须小于净值";
    }
    if (kind == "A") {
        if (v == card.jczl) return "变动前后的值相同";
        if (v >= 1) return "净残值率必须小于1";
        // The rate is judged by the amount it yields: 0.3 on a value of 10000 makes 3000, refused
        // when the net value is 2500.
        if (v * card.yz > card.jz) return "净残值率变动后的净残值必须小于净值";
    }
    if (kind == "G" && v == card.extra) return "变动前后的值相同";
    if (kind == "N") {
        const int n = base::StrToInt(value);
        if (n == card.yjnx) return "变动前后的值相同";
        if (n == 0) return "使用年限变动后的使用年限必须大于零";
        // Years against months: with yyyf 36 a life of 3 years is refused, as 36 is not above 36,
        // and 4 years pass.
        if (n * 12 <= card.yyyf) return "使用年限变动后的使用年限(月份数)必须大于已计提月份";
    }
    const std::string code = CodeOf(value);
    if ((kind == "Y" || kind == "U") && code == card.code) return "变动前后的部门相同";
    if (kind == "S" && code == card.code) return "变动前后的使用状况相同";
    if (kind == "T" && code == card.code) return "变动前后的类别相同";
    // The default -1 keeps a value without a code from being taken for method 0.
    if (kind == "F" && base::StrToIntDef(code, -1) == card.zjff) return "变动前后的折旧方法相同";
    return {};
}

// The card must have been loaded for the same kind, since extra holds gzzl for G and jzzbj for B,
// and code the column of the picked kind. Kinds not named here fall through to the code.
std::string TBatchChange::BeforeValue(const TBatchChangeCard& card, const std::string& kind) const {
    if (kind == "2" || kind == "Z" || kind == "J") return base::FloatToStr(card.yz);
    if (kind == "L") return base::FloatToStr(card.ljzj);
    if (kind == "G" || kind == "B") return base::FloatToStr(card.extra);
    if (kind == "C") return base::FloatToStr(card.jcz);
    if (kind == "A") return base::FloatToStr(card.jczl);
    if (kind == "F") return base::IntToStr(card.zjff);
    if (kind == "N") return base::IntToStr(card.yjnx);
    return card.code;
}

bool TBatchChange::InsertBatchChangeRecord(const TBatchChangeCard& card, const std::string& kind,
                                           const std::string& value,
                                           const std::string& reason) const {
    const TKind* k = KindOf(kind);
    // A removal is stored as "0" whatever the value says, a picked value is cut to its code, and
    // an amount goes in as entered.
    const std::string after = kind == "2"                           ? "0"
                              : (k && k->codeColumn) || kind == "F" ? CodeOf(value)
                                                                    : value;
    const TCardSession& s = c_.session;
    // Reading the highest number and inserting the next are separate steps, so two stations can
    // arrive at the same one. A database failure of either step uses up an attempt, whatever its
    // cause; after the third the result is false.
    for (int attempt = 0; attempt < 3; ++attempt) {
        try {
            const int number = TCardLookups(c_).MaxChangeNumber() + 1;
            c_.db.Execute(
                "insert into FA_BDD (gsdm, gddm, bdrq, jsr, ysh, bzpz, bdlx, bmyy, bdqnr, bdhnr, "
                "bddbh) values (" +
                QuotedStr(s.GszCompanyCode) + ", " + QuotedStr(card.gddm) + ", " +
                QuotedStr(s.GszBusinessDate) + ", " + QuotedStr(s.OperatorName) + ", '0', '0', " +
                QuotedStr(kind) + ", " + QuotedStr(reason) + ", " +
                QuotedStr(BeforeValue(card, kind)) + ", " + QuotedStr(after) + ", " +
                base::IntToStr(number) + ")");
            return true;
        } catch (const base::EDatabaseError&) {
            // Another operator took the number: the next attempt reads a fresh one.
        }
    }
    return false;
}

}  // namespace assetdesk
