/*
 * Makes new FA_KP rows out of one existing card, checks them and saves them. MakeCopies fills a
 * TCopySet whose rows run parallel to its column list; its values can then be edited by column
 * name, and ResetCopyToNewAsset turns a copy from an original card into a new asset. CheckCopies
 * finds the first copy that cannot be saved, and InsertCopies writes the set in one transaction
 * without repeating those checks, so they have to be run beforehand. The `original` flag of a copy
 * decides which date rules CheckCopy applies.
 */
#include "assetdesk/cards/cardcopies.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "assetdesk/cards/assetcoderule.h"
#include "assetdesk/cards/cardcolumns.h"
#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cards/cardtexts.h"
#include "assetdesk/cards/transaction.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

using bde::QuotedStr;

namespace {

// Rows sent in one statement batch.
constexpr std::size_t RowsPerBatch = 100;

// The unsigned char is needed because tolower is undefined for negative values, which bytes of
// non-ASCII text can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

// Null counts as text, as it carries no type of its own; such a column is blanked with " " rather
// than 0.
bool IsText(const data::Variant& v) {
    return v.Type() == data::VarType::String || v.Type() == data::VarType::Null;
}

}  // namespace

int TCopySet::IndexOf(const std::string& column) const {
    const std::string name = Lower(column);
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (Lower(columns[i]) == name) return static_cast<int>(i);
    return -1;
}

// An unknown column yields a shared null value, so Text reads it as empty and Number as 0. For a
// known column, a copy index out of range throws from at().
const data::Variant& TCopySet::Value(std::size_t copy, const std::string& column) const {
    static const data::Variant none;
    const int i = IndexOf(column);
    return i < 0 ? none : rows.at(copy).at(static_cast<std::size_t>(i));
}

// A column the set lacks is skipped silently, so callers can set fields without asking whether the
// table has them.
void TCopySet::Set(std::size_t copy, const std::string& column, data::Variant value) {
    const int i = IndexOf(column);
    if (i >= 0) rows.at(copy).at(static_cast<std::size_t>(i)) = std::move(value);
}

std::string TCopySet::Text(std::size_t copy, const std::string& column) const {
    const data::Variant& v = Value(copy, column);
    return v.IsNull() ? std::string() : std::string(base::Trim(v.AsString()));
}

// Null and text that is no number both count as 0, so the checks can calculate with half-filled
// entries.
double TCopySet::Number(std::size_t copy, const std::string& column) const {
    const data::Variant& v = Value(copy, column);
    if (v.IsNull()) return 0;
    try {
        return v.AsFloat();
    } catch (const base::Exception&) {
        return 0;
    }
}

// Clones the source row n times, then overwrites what must differ. Nothing is written to the
// database, so the card numbers from `first` on are not reserved; InsertCopies renews them if its
// first attempt fails. On false the set may already hold unfinished copies.
bool TCardCopies::MakeCopies(const std::string& gddm, int n,
                             const std::vector<std::string>& entryColumns, TCopySet& copies) const {
    const TCardSession& s = c_.session;
    TQueryRows source;
    TCardLookups lookups(c_);
    int first = 0;
    try {
        source = c_.db.Select("select * from FA_KP where " + c_.Company() +
                              " and gddm=" + QuotedStr(gddm));
        first = lookups.MaxCardNumber() + 1;
    } catch (const base::EDatabaseError&) {
        c_.Show(TCardMessage::Kind::Warning, NoDatabaseText);
        return false;
    }
    if (source.Empty()) {
        c_.Show(TCardMessage::Kind::Warning, "选择的固定资产不存在");
        return false;
    }
    copies = TCopySet{};
    copies.columns = source.columns;
    copies.rows.assign(static_cast<std::size_t>(n), source.rows[0]);
    copies.original.assign(static_cast<std::size_t>(n), true);
    // Automatic codes: the next serial under the category or the department, one more each.
    std::vector<std::string> codes(static_cast<std::size_t>(n), " ");
    // For other code kinds, or without a fixed serial length, the codes stay " " and have to be
    // entered.
    if (s.GszAssetCodeKind == "LB" || s.GszAssetCodeKind == "BM") {
        const std::string prefix = copies.Text(0, s.GszAssetCodeKind == "LB" ? "lbdm" : "bmdm");
        std::string code;
        if (!lookups.NextAssetCode(prefix, code)) return false;
        const int length = base::StrToIntDef(s.GszAssetCodeLength, 0);
        if (!code.empty() && length > 0) {
            const std::string serial = code.substr(code.size() - static_cast<std::size_t>(length));
            // Checks that n serials fit into the digits. With length 3, serial "998" and n = 2,
            // 1000 is not below 1000, so 998 and 999 are given; with n = 3 the sum is 1001, a
            // warning appears and the codes stay blank, but the copies are still made.
            if (std::pow(10.0, length) < base::StrToFloat(serial) + n) {
                c_.Show(TCardMessage::Kind::Warning,
                        "超过本级固定资产代码容量,不能自动生成固定资产代码");
            } else {
                for (int i = 0; i < n; ++i)
                    codes[static_cast<std::size_t>(i)] =
                        prefix + IncrementPaddedCode(serial, i, s.GszAssetCodeLength);
            }
        }
    }
    for (std::size_t i = 0; i < copies.Count(); ++i) {
        copies.Set(i, "kpbh", data::Variant(first + static_cast<int>(i)));
        copies.Set(i, "gddm", data::Variant(codes[i]));
        // Empties the fields the operator is to fill in. The source value decides between " " and
        // 0; gddm is passed over because it has just received its code.
        for (const std::string& column : entryColumns) {
            if (Lower(column) == "gddm") continue;
            const int at = copies.IndexOf(column);
            if (at < 0) continue;
            const bool text = IsText(source.rows[0][static_cast<std::size_t>(at)]);
            copies.Set(i, column, text ? data::Variant(" ") : data::Variant(0));
        }
        // Set after the entry columns were emptied, so these values stand even if one of them is
        // in that list.
        copies.Set(i, "lrr", data::Variant(s.OperatorName));
        copies.Set(i, "lrrq", data::Variant(s.GszBusinessDate));
        copies.Set(i, "ysh", data::Variant("0"));
        copies.Set(i, "yzx", data::Variant("0"));
        for (const char* column : {"zxr", "zxrq", "bzpz", "pzh"})
            copies.Set(i, column, data::Variant(" "));
        copies.Set(i, "yzjl", data::Variant(0));
        copies.Set(i, "yzje", data::Variant(0));
        // Read after the emptying, so a yz left for entry is 0 here and the amounts derived from
        // it become 0 too. Otherwise yz 1000, ljzj 400 and jczl 0.05 give jz 600 and jcz 50.
        const double yz = copies.Number(i, "yz");
        if (yz != 0) {
            copies.Set(i, "jz", data::Variant(yz - copies.Number(i, "ljzj")));
            copies.Set(i, "jcz", data::Variant(copies.Number(i, "jczl") * yz));
        } else {
            for (const char* column : {"ljzj", "jz", "jcz"})
                copies.Set(i, column, data::Variant(0));
        }
    }
    return true;
}

// With no depreciation behind it, the net value jz equals yz. Clearing the flag makes CheckCopy
// demand a start date in the business month.
void TCardCopies::ResetCopyToNewAsset(TCopySet& copies, std::size_t copy) {
    for (const char* column : {"ljzj", "ljgzl", "yyyf", "yynx"})
        copies.Set(copy, column, data::Variant(0));
    copies.Set(copy, "jz", data::Variant(copies.Number(copy, "yz")));
    copies.original[copy] = false;
}

// Returns the first reason found, so a later test can count on the earlier ones, such as a start
// date being present. The " " that MakeCopies leaves in text columns is trimmed to empty and
// reported as missing.
std::string TCardCopies::CheckCopy(const TCopySet& copies, std::size_t i) const {
    const TCardSession& s = c_.session;
    TCardLookups lookups(c_);
    const std::string code = copies.Text(i, "gddm");
    static const std::vector<std::pair<const char*, const char*>> required = {
        {"gddm", "固定资产代码"}, {"gdmc", "固定资产名称"}, {"lbdm", "类别代码"},
        {"bmmc", "部门名称"},     {"ksrq", "开始使用日期"}, {"zkmc", "使用状况"},
        {"zjfs", "增加方式"},     {"yjnx", "预计使用年限"}, {"sybm", "使用部门"}};
    std::string missing;
    for (const auto& [column, caption] : required)
        if (copies.Text(i, column).empty()) missing += std::string(caption) + ",";
    // Tested as a number because an unfilled yz holds 0, whose text "0" would pass the test for
    // emptiness.
    if (copies.Number(i, "yz") == 0) missing += "原值,";
    if (!missing.empty()) return "以下卡片项不得为空，否则不能存盘。\r\n" + missing;
    if (lookups.AssetCodeExists(code)) return "固定资产代码重复,请重新输入。";
    if (!AssetCodeLengthValid(code, s.GszAssetCodeKind, s.GszAssetCodeLength))
        return "固定资产代码长度要求为：" + s.GszAssetCodeLength + "，请重新输入。";
    if (!AssetCodeWithinLimit(code)) return AssetCodeTooLongText();
    const std::string start = copies.Text(i, "ksrq");
    // An original card must have started before the month of FszStartDate, and its months must
    // satisfy yyyf <= yynx <= m. The life is in years: yjnx 1 allows 12 months, so a yynx of 13 is
    // refused. The yyyymm texts compare correctly as strings because they have equal width.
    if (copies.original[i]) {
        const int m = MonthsBeforeBusinessMonth(start, s.GszBusinessDate);
        if (start.substr(0, 6) >= s.FszStartDate.substr(0, 6))
            return "原始卡片开始日期(年月)必须在系统启用日期(年月)之前";
        const double used = copies.Number(i, "yynx"), done = copies.Number(i, "yyyf");
        if (used > m)
            return "使用月份不能大于资产开始使用日期到卡片录入日期的月份数:" + base::IntToStr(m) +
                   "\r\n\r\n请重新输入使用月份!";
        if (copies.Number(i, "yjnx") * 12 < used)
            return "资产的预计使用年限(总计月份数)必须大于资产的已用月份!";
        if (done > m)
            return "已计提月份不能大于资产开始使用日期到卡片录入日期的月份数:" + base::IntToStr(m) +
                   "\r\n\r\n请重新输入已计提月份!";
        if (done > used) return "已计提月份不能大于已用月份，请重新输入已计提月份或已用月份。";
    } else if (start.substr(0, 6) != s.BusinessMonth()) {
        return "开始使用日期和当前业务日期应同年同月。";
    }
    if (copies.Number(i, "jz") < copies.Number(i, "jcz"))
        return "净值不能小于净残值,请重新输入净值或净残值";
    // AssetCodeExists above looks at stored cards, so codes repeated among the unsaved copies need
    // their own comparison.
    for (std::size_t j = 0; j < copies.Count(); ++j)
        if (j != i && copies.Text(j, "gddm") == code) return "复制的卡片中,固定资产代码重复";
    return {};
}

// The result is the copy's number counted from 1, or 0 when none is refused.
int TCardCopies::CheckCopies(const TCopySet& copies, std::string& reason) const {
    for (std::size_t i = 0; i < copies.Count(); ++i) {
        reason = CheckCopy(copies, i);
        if (!reason.empty()) return static_cast<int>(i) + 1;
    }
    return 0;
}

// Opens no transaction itself: a failure in a later batch would leave earlier ones stored if the
// caller had none open.
void TCardCopies::InsertAll(const TCopySet& copies) const {
    // Column names come from the card table itself; each is still taken as an identifier.
    const TCardColumns table(c_);
    std::string names;
    for (const std::string& column : copies.columns)
        names += (names.empty() ? "" : ", ") + table.Column(column);
    std::string batch;
    for (std::size_t i = 0; i < copies.Count(); ++i) {
        std::string values;
        for (const data::Variant& v : copies.rows[i])
            values += (values.empty() ? "" : ", ") + bde::SqlLiteral(v);
        batch += "insert into FA_KP (" + names + ") values (" + values + ")\n";
        // Sends after every 100 rows and after the last: 250 copies go as 100, 100 and 50.
        if ((i + 1) % RowsPerBatch == 0 || i + 1 == copies.Count()) {
            c_.db.Execute(batch);
            batch.clear();
        }
    }
}

// Tries twice. After a failure a code that now exists ends the work with its own message;
// otherwise the copies get new card numbers from the current maximum. The set may therefore carry
// changed kpbh values even when false is returned.
bool TCardCopies::InsertCopies(TCopySet& copies) const {
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            TTransaction transaction(c_.db);
            InsertAll(copies);
            transaction.Commit();
            return true;
        } catch (const base::EDatabaseError&) {
            // Nothing of the attempt stays. Numbers taken meanwhile are given up for fresh
            // ones; a code taken meanwhile is the operator's to change.
        }
        try {
            TCardLookups lookups(c_);
            for (std::size_t i = 0; i < copies.Count(); ++i)
                if (lookups.AssetCodeExists(copies.Text(i, "gddm"))) {
                    c_.Show(
                        TCardMessage::Kind::Warning,
                        "第 " + base::IntToStr(static_cast<int>(i) + 1) + " 卡片固定资产代码重复");
                    return false;
                }
            const int first = lookups.MaxCardNumber() + 1;
            for (std::size_t i = 0; i < copies.Count(); ++i)
                copies.Set(i, "kpbh", data::Variant(first + static_cast<int>(i)));
        } catch (const base::EDatabaseError&) {
            // Without a readable card table a second attempt is pointless, so the general message
            // follows at once.
            break;
        }
    }
    c_.Show(TCardMessage::Kind::Warning,
            "网络或后台数据库可能工作不正常,请与系统管理员联系或稍后再保存!");
    return false;
}

}  // namespace assetdesk
