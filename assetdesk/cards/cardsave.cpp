/*
 * Turns the captions and contents of a card's panel into SQL text for FA_KP and FA_FSSB and sends
 * it as one batch. Assignments converts each value to a column and a literal for both the insert
 * and the update, and EquipmentInserts does the same for the equipment rows. TryInsertCard and
 * UpdateCard join the two into a list of statements and pass it to ExecuteInOneRequest. Nothing is
 * written before that last call, so a value that fails conversion ends the save with a message and
 * no database change.
 */
#include "assetdesk/cards/cardsave.h"

#include <algorithm>

#include "assetdesk/cards/cardcolumns.h"
#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cards/cardtexts.h"
#include "assetdesk/cards/transaction.h"
#include "platform/base/conversions.h"
#include "platform/base/datetime.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/rounding.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

using bde::QuotedStr;

namespace {

// Items an audited card keeps as its change records left them.
const std::vector<std::string> AuditedFixed = {
    "固定资产卡片", "固定资产名称", "卡片编号",     "类别代码",   "类别名称", "对应折旧科目",
    "部门名称",     "使用状况",     "预计使用年限", "折旧方法",   "使用部门", "原值",
    "净残值",       "净残值率",     "累计折旧",     "净值",       "工作总量", "累计工作量",
    "工作量单位",   "减少方式",     "增加方式",     "录入人",     "录入日期", "月折旧率",
    "月折旧额",     "固定资产代码", "开始使用日期", "已计提月份", "已用月份", "审核人"};
// Skipped for every mode other than "YS". UpdateCard swaps it for a list without the two category
// items when an "NS" update asks for them.
const std::vector<std::string> UnauditedFixed = {"卡片编号", "类别代码", "类别名称", "月折旧率",
                                                 "月折旧额"};
// TryInsertCard works the card number out itself, so the panel's number is not taken over.
const std::vector<std::string> InsertFixed = {"卡片编号"};

bool Among(const std::string& caption, const std::vector<std::string>& list) {
    return std::find(list.begin(), list.end(), caption) != list.end();
}

// Gives the first match untrimmed. A caption that is absent and one with empty content look the
// same to the caller.
std::string ContentOf(const std::vector<TCardValue>& values, const std::string& caption) {
    for (const TCardValue& v : values)
        if (v.caption == caption) return v.content;
    return {};
}

}  // namespace

// The result is false in every case, so a bool method can show its reason and fail in a single
// return statement.
bool TCardSave::Refuse(const std::string& text) const {
    c_.Show(TCardMessage::Kind::Warning, text);
    return false;
}

// The pairs follow the order of the values, and the code columns found from names come last.
// Numbers come back bare and texts quoted, so callers paste them into the statement as they are.
std::vector<std::pair<std::string, std::string>> TCardSave::Assignments(
    const std::vector<TCardValue>& values, const std::vector<std::string>& skipped,
    bool blankForEmptyText, bool insert) const {
    const TCardColumns columns(c_);
    TCardLookups lookups(c_);
    std::vector<std::pair<std::string, std::string>> set;
    for (const TCardValue& v : values) {
        if (Among(v.caption, skipped)) continue;
        // A caption without a definition in items_ is passed over without an error.
        const TCardItemRow* item = FindCardItem(items_, v.caption);
        if (!item) continue;
        const std::string content(base::Trim(v.content));
        // A new card leaves its empty items to the columns' defaults.
        if (insert && content.empty()) continue;
        std::string value;
        // The card stores the method's code, not its name. TryInsertCard searches the pairs for
        // exactly "[zjff]", so both places must keep the same spelling.
        if (v.caption == "折旧方法") {
            set.emplace_back("[zjff]", base::IntToStr(lookups.MethodCodeByName(content)));
            continue;
        }
        // Separators are dropped by the parser: "1,234.5" goes on as 1234.5. An empty item gets
        // here only on an update and is written as 0.
        if (item->ftype == "N") {
            double number = 0;
            try {
                if (!content.empty()) number = ParseAmountText(content).ToDouble();
            } catch (const base::EConvertError&) {
                // Replaces the parser's own message with one that names the item, since the
                // operator sees this text.
                throw base::EConvertError(v.caption + "必须是数字，请重新输入。");
            }
            value = base::FloatToStr(base::RoundHalfAway18(number, 4));
        } else if (item->ftype == "I") {
            std::int64_t number = 0;
            // An integer item goes in as a checked number, never as the text typed.
            if (!content.empty() && !base::TryStrToInt64(content, number))
                throw base::EConvertError(v.caption + "必须是整数，请重新输入。");
            value = base::IntToStr(number);
        } else {
            // A date item typed as text is stored only as a real day (yyyymmdd).
            if (item->ftype == "D" && !content.empty() && !base::IsValidYmd(content))
                throw base::EConvertError(v.caption + "不是有效的日期，请重新输入。");
            // Date items share this branch, so an empty date also becomes one blank when
            // blankForEmptyText is set.
            value = QuotedStr(content.empty() && blankForEmptyText ? " " : content);
        }
        set.emplace_back(columns.Column(item->fname), value);
    }
    // The name items have separate code columns, which must change along with them. They are
    // written unless the caption is skipped, even when the values lack the item; the lookup then
    // gets an empty name.
    auto code = [&](const char* column, const std::string& text) {
        set.emplace_back(column, QuotedStr(text));
    };
    if (!Among("部门名称", skipped))
        code("[bmdm]", lookups.DepartmentCodeByName(ContentOf(values, "部门名称")));
    if (!Among("使用部门", skipped))
        code("[sybmdm]", lookups.DepartmentCodeByName(ContentOf(values, "使用部门")));
    if (!Among("使用状况", skipped))
        code("[zkdm]", lookups.UsageStateCodeByName(ContentOf(values, "使用状况")));
    return set;
}

std::vector<std::string> TCardSave::EquipmentInserts(
    const std::string& gddm, const std::vector<TEquipmentRow>& equipment) const {
    // The place, the person responsible and the remark are columns of later account sets
    // only; they are written where the table has them.
    const TCardColumns columns(c_, "FA_FSSB");
    // The three columns count as one group: if the table lacks one of them, none is written.
    const bool more = columns.Has("cfbm") && columns.Has("fzr") && columns.Has("bz");
    std::vector<std::string> inserts;
    for (const TEquipmentRow& e : equipment) {
        // A row with a blank sbmc yields no insert, so the result can be shorter than the
        // equipment given, or empty.
        if (base::Trim(e.sbmc).empty()) continue;
        std::string names = "gsdm, gddm, sbbh, sbh, sbmc, ggxh, dw, sl, zz, syrq";
        std::string data =
            QuotedStr(c_.session.GszCompanyCode) + ", " + QuotedStr(gddm) + ", " +
            base::IntToStr(e.sbbh) + ", " + QuotedStr(e.sbh) + ", " + QuotedStr(e.sbmc) + ", " +
            QuotedStr(e.ggxh) + ", " + QuotedStr(e.dw) + ", " + base::IntToStr(e.sl) + ", " +
            base::FloatToStr(base::RoundHalfAway18(e.zz, 4)) + ", " + QuotedStr(e.syrq);
        if (more) {
            names += ", cfbm, fzr, bz";
            data += ", " + QuotedStr(e.cfbm) + ", " + QuotedStr(e.fzr) + ", " + QuotedStr(e.bz);
        }
        inserts.push_back("insert into FA_FSSB (" + names + ") values (" + data + ")");
    }
    return inserts;
}

int TCardSave::InsertCard(const std::vector<TCardValue>& values,
                          const std::vector<TEquipmentRow>& equipment) const {
    int kpbh = 0;
    // Only Failed still needs a message, because a refused value was already reported inside
    // TryInsertCard.
    if (TryInsertCard(values, equipment, kpbh) == TInsertOutcome::Failed) Refuse(NoDatabaseText);
    return kpbh;
}

TInsertOutcome TCardSave::TryInsertCard(const std::vector<TCardValue>& values,
                                        const std::vector<TEquipmentRow>& equipment,
                                        int& kpbh) const {
    // Cleared first and set only after the request has succeeded, so a caller cannot mistake an
    // old number for a stored one.
    kpbh = 0;
    try {
        auto set = Assignments(values, InsertFixed, false, true);
        const bool method =
            std::any_of(set.begin(), set.end(), [](const auto& a) { return a.first == "[zjff]"; });
        // A number another station takes meanwhile fails the insert on the card table's key.
        const int number = TCardLookups(c_).MaxCardNumber() + 1;
        // A new card starts neither written off (yzx) nor audited (ysh). The mark bzpz is '0'
        // while a voucher is due and '2' when none is.
        std::string names = "gsdm, bzpz, yzx, ysh, kpbh";
        std::string data = QuotedStr(c_.session.GszCompanyCode) +
                           (voucherDue_ ? ", '0'" : ", '2'") + ", '0', '0', " +
                           base::IntToStr(number);
        // Assignments skips an empty method item on an insert, so zjff is given 1 here.
        if (!method) {
            names += ", zjff";
            data += ", 1";
        }
        for (const auto& [column, value] : set) {
            names += ", " + column;
            data += ", " + value;
        }
        std::vector<std::string> writes{"insert into FA_KP (" + names + ") values (" + data + ")"};
        // The code is trimmed just as Assignments trims the card's own items, so the card and its
        // equipment rows carry the same key.
        for (std::string& insert :
             EquipmentInserts(std::string(base::Trim(ContentOf(values, "固定资产代码"))), equipment))
            writes.push_back(std::move(insert));
        ExecuteInOneRequest(c_.db, writes);
        kpbh = number;
        return TInsertOutcome::Stored;
    } catch (const base::EConvertError& e) {
        Refuse(e.what());
        return TInsertOutcome::Refused;
    } catch (const base::EDatabaseError&) {
        return TInsertOutcome::Failed;
    }
}

bool TCardSave::UpdateCard(const TCardUpdate& u, const std::vector<TCardValue>& values,
                           const std::vector<TEquipmentRow>* equipment) const {
    try {
        std::vector<std::string> skipped = u.mode == "YS" ? AuditedFixed : UnauditedFixed;
        if (u.mode == "NS" && u.withCategory) skipped = {"卡片编号", "月折旧率", "月折旧额"};
        auto set = Assignments(values, skipped, u.blankForEmptyText, false);
        // A null equipment pointer leaves the stored rows alone, whereas an empty list deletes
        // them all. With no assignments and a null pointer there is nothing to send.
        if (set.empty() && !equipment) return true;
        // Both tables still hold the old code when this condition runs. If "A1" is retyped as
        // "A2", the update and the delete look for 'A1' and the new equipment rows go in under
        // 'A2'.
        const std::string card = " where " + c_.Company() + " and gddm=" + QuotedStr(u.storedCode);
        // The card's code after the update: a new one typed on an unaudited card.
        std::string gddm = u.storedCode;
        // An audited card keeps its code, because AuditedFixed contains that item.
        if (u.mode == "NS") {
            const std::string typed(base::Trim(ContentOf(values, "固定资产代码")));
            if (!typed.empty()) gddm = typed;
        }
        std::vector<std::string> writes;
        if (!set.empty()) {
            std::string assignments;
            for (const auto& [column, value] : set)
                assignments += (assignments.empty() ? "" : ", ") + column + "=" + value;
            writes.push_back("update FA_KP set " + assignments + card);
        }
        if (equipment) {
            // The delete has to come before the inserts: with an unchanged code it would otherwise
            // take the new rows as well.
            writes.push_back("delete from FA_FSSB" + card);
            for (std::string& insert : EquipmentInserts(gddm, *equipment))
                writes.push_back(std::move(insert));
        }
        ExecuteInOneRequest(c_.db, writes);
        return true;
    } catch (const base::EConvertError& e) {
        return Refuse(e.what());
    } catch (const base::EDatabaseError&) {
        return Refuse(NoDatabaseText);
    }
}

}  // namespace assetdesk
