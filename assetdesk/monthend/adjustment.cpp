/*
 * Applies an operator's correction to a card's depreciation for the month. KeyFor screens the keys
 * while the figure is typed; Apply parses the finished text, checks it against the card and writes
 * card and yearly record in one transaction. The typed figure is a difference added to bqzj and
 * ljzj, not a new amount. Apply shows its own messages, and the outcome tells the caller how it
 * ended.
 */
#include "assetdesk/monthend/adjustment.h"

#include "assetdesk/cards/cardtexts.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

using bde::QuotedStr;

// Control keys pass along with the digits. A second point, or a minus once there is text, is
// ignored; other characters are refused.
TDepreciationAdjustment::TKey TDepreciationAdjustment::KeyFor(const std::string& text, char key) {
    if ((key >= '0' && key <= '9') || key == '\b' || key == '\r' || key == 27) return TKey::Accepted;
    if (key == '.') return text.find('.') == std::string::npos ? TKey::Accepted : TKey::Ignored;
    if (key == '-') return text.empty() ? TKey::Accepted : TKey::Ignored;
    return TKey::Refused;
}

TAdjustment TDepreciationAdjustment::Apply(const TAdjustedRow& row, const std::string& typed) {
    // Until the limits are passed, a return carries the row's old figures.
    TAdjustment result{TAdjustment::Outcome::Unchanged, row.bqzj, row.ljzj};
    std::string text(base::Trim(typed));
    if (text.empty() || text == "0") return result;
    double d = 0;
    try {
        d = ParseAmountText(text).ToDouble();
    } catch (const base::Exception&) {
        c_.card.Show(TCardMessage::Kind::Information, "请输入大于零的数字。");
        result.outcome = TAdjustment::Outcome::Refused;
        return result;
    }
    const std::string company = c_.card.Company();
    const std::string card = " where " + company + " and kpbh=" + base::IntToStr(row.kpbh);
    double amount = row.bqzj + d;
    // Zero is allowed: 100 may be lowered by exactly 100.
    if (amount < 0) {
        c_.card.Show(TCardMessage::Kind::Warning, "调整后折旧额不能小于零。");
        result.outcome = TAdjustment::Outcome::Refused;
        return result;
    }
    double ljzj = row.ljzj + d;
    std::string gddm;
    try {
        TQueryRows values = c_.db().Select("select gddm, yz, jcz from FA_KP" + card);
        // Thrown inside the try, so a missing card is reported like a failed query.
        if (values.Empty()) throw base::EDatabaseError("card not found");
        gddm = std::string(base::Trim(values.Value(0, "gddm").AsString()));
        double yz = values.Value(0, "yz").IsNull() ? 0 : values.Value(0, "yz").AsFloat();
        double jcz = values.Value(0, "jcz").IsNull() ? 0 : values.Value(0, "jcz").AsFloat();
        // Only increases are limited. With yz 12000, jcz 480 and 11500 accumulated, 20 still
        // passes, while 21 is refused with 20 named as the most.
        if (d > 0 && yz - jcz - ljzj < 0) {
            c_.card.Show(TCardMessage::Kind::Warning,
                         base::Format("折旧调整的增加额太大，您最多可增加%.2F",
                                      yz - row.ljzj - jcz));
            result.outcome = TAdjustment::Outcome::Refused;
            return result;
        }
    } catch (const base::Exception&) {
        c_.card.Show(TCardMessage::Kind::Error, "打开数据库失败！");
        result.outcome = TAdjustment::Outcome::Failed;
        return result;
    }
    result.bqzj = amount;
    result.ljzj = ljzj;
    // The month's digits pick the column: "200306" gives zj06.
    const std::string mm = c_.session().BusinessMonth().substr(4, 2);
    bool begun = false;
    try {
        c_.db().Execute("SaveStart");
        begun = true;
        // The parentheses are needed for a negative d: without them "jz--5" would start an SQL
        // comment.
        c_.db().Execute("update FA_KP set yzje=" + base::FloatToStr(amount) +
                        ", ljzj=" + base::FloatToStr(ljzj) + ", jz=jz-(" + base::FloatToStr(d) +
                        ")" + card);
        c_.db().Execute("update FA_ZJFP set zj" + mm + "=" + base::FloatToStr(amount) + " where " +
                        company + " and kjnd=" + QuotedStr(std::string(base::Trim(row.year))) +
                        " and gddm=" + QuotedStr(gddm));
        c_.db().Execute("SaveEnd");
    } catch (const base::Exception&) {
        // Only a transaction that was begun is rolled back.
        if (begun) {
            try {
                c_.db().Execute("SavePause");
            } catch (const base::Exception&) {
                // The connection is gone; the server rolls back with it.
            }
        }
        c_.card.Show(TCardMessage::Kind::Error, "更新数据库出错,不保存本次调整结果。");
        result.outcome = TAdjustment::Outcome::Failed;
        return result;
    }
    result.outcome = TAdjustment::Outcome::Saved;
    return result;
}

}  // namespace assetdesk
