/*
 * Decides whether a change kind may be picked for a card and, if so, how the new row starts. Pick
 * goes from the general to the particular: an open change on the card, the kind's entry in the
 * rule table, the kind's own conditions, then the unaudited rows of the grid. The first refusal
 * ends the run, and the starting values are filled in only when none was met.
 */
#include "assetdesk/cards/changepicks.h"

#include <algorithm>

#include "assetdesk/cards/cardcolumns.h"
#include "assetdesk/cards/cardlookups.h"
#include "platform/base/conversions.h"
#include "platform/base/formatting.h"

namespace assetdesk {

namespace {

constexpr const char* VoucherMade = "已制做凭证，不能进行此项变动。";
constexpr const char* DoubleDecliningEnd =
    "双倍余额递减法折旧时,剩余使用年限最后两年之中,不能进行业务变动。";

// How one kind behaves. An unaudited grid row whose kind is among the conflicts blocks the pick,
// and keepOnConflict then becomes the keepKind of that refusal; the last three fields are copied
// into the pick.
struct TKindRule {
    const char* name;
    std::vector<const char*> conflicts;
    bool keepOnConflict;
    char input;
    char afterPicker;
    char reasonPicker;
};

// Conflicts are not always mutual: 数量变动 waits for an unaudited 原值增加, but 原值增加 does not wait for
// 数量变动.
const std::vector<TKindRule>& KindRules() {
    static const std::vector<TKindRule> rules = {
        {"资产减少", {"资产减少"}, false, 'S', 0, 'J'},
        {"数量变动", {"原值增加", "数量变动"}, false, 'I', 0, 0},
        {"原值增加", {"原值增加", "原值减少"}, false, 'F', 0, 0},
        {"原值减少", {"原值增加", "原值减少"}, false, 'F', 0, 0},
        {"部门转移", {"部门转移"}, false, 'S', 'M', 0},
        {"使用状况变动", {"使用状况变动"}, true, 'S', 'S', 0},
        {"折旧方法变动", {"折旧方法变动"}, false, 'S', 'F', 0},
        {"使用部门变动", {"使用部门变动"}, false, 'S', 'B', 0},
        {"使用年限变动", {"使用年限变动"}, true, 'I', 0, 0},
        {"累计折旧变动", {"累计折旧变动"}, true, 'F', 0, 0},
        {"工作总量变动", {"工作总量变动"}, false, 'F', 0, 0},
        {"资产类别变动", {"资产类别变动"}, false, 'S', 'G', 0},
        {"净残值变动", {"净残值变动"}, false, 'F', 0, 0},
        {"净残值率变动", {"净残值率变动"}, false, 'F', 0, 0},
        {"减值准备", {"减值准备"}, false, 'F', 0, 0},
    };
    return rules;
}

std::string Fixed(double value, int decimals) {
    return base::FloatToStrF(value, base::ffFixed, 18, decimals);
}

// The month before the business month, yyyymm.
std::string PreviousMonth(const std::string& businessMonth) {
    int year = base::StrToIntDef(businessMonth.substr(0, 4), 0);
    int month = base::StrToIntDef(businessMonth.substr(4, 2), 0) - 1;
    // January wraps into the year before: 202401 gives month 0 and so 202312.
    if (month == 0) {
        month = 12;
        --year;
    }
    // The zero keeps the result at six characters, 202410 giving 202409, since it is compared as
    // text with the start of a card's date.
    return base::IntToStr(year) + (month < 10 ? "0" : "") + base::IntToStr(month);
}

}  // namespace

TChangePick TChangePicks::Pick(const std::string& kindName, const TAssetCard& card,
                               const std::vector<TChangeGridRow>& others) const {
    TChangePick pick;
    const TCardLookups lookups(c_);
    const TCardSession& s = c_.session;
    // Asked before the kind is looked up, so a card with an open change gets this refusal even for
    // an unknown kind name.
    if (lookups.HasOpenChangeThisMonth(card.gddm, s.GszBusinessDate)) {
        pick.refusal = "该资产本期间存在未审核变动，不能再做其他变动";
        return pick;
    }
    const auto rule = std::find_if(KindRules().begin(), KindRules().end(),
                                   [&](const TKindRule& r) { return kindName == r.name; });
    if (rule == KindRules().end()) {
        pick.refusal = "变动类型错误，请重新输入。";
        return pick;
    }
    // Works on the captured pick, so notes added before a refusal are returned with it.
    auto refuse = [&](const std::string& text, bool keep) {
        pick.refusal = text;
        pick.keepKind = keep;
        return pick;
    };
    // A lambda, so that the lookup runs only for the kinds that depend on the voucher.
    auto voucherMade = [&] { return lookups.MonthDepreciationVoucherMade(s.GszBusinessDate); };
    const std::string kind = rule->name;
    if (kind == "使用状况变动" || kind == "使用年限变动" || kind == "工作总量变动") {
        if (voucherMade()) return refuse(VoucherMade, true);
    } else if (kind == "折旧方法变动") {
        if (lookups.CategoryAccrualFlagByCode(card.lbdm) == "0")
            return refuse("计提属性为不提折旧时,不能进行折旧变动。", false);
        if (voucherMade()) return refuse(VoucherMade, true);
        // 23 remaining months are refused and 24 pass, the same limit CheckForAudit applies with
        // left < 24.
        if (lookups.MethodNameByCode(card.zjff) == "双倍余额递减法" &&
            lookups.RemainingLifeMonths(card.gddm) <= 23)
            return refuse(DoubleDecliningEnd, false);
    } else if (kind == "累计折旧变动") {
        // In business month 202403 a card whose ksrq is 20240215 is refused.
        if (card.ksrq.substr(0, 6) == PreviousMonth(s.BusinessMonth()))
            return refuse("上月新增资产不能作累计折旧变动", false);
    } else if (kind == "减值准备") {
        // Added before the column check, so the warning is shown even when the missing column
        // refuses the pick.
        pick.notes.push_back({TCardMessage::Kind::Warning,
                              "减值准备变动前如果没有计提本月折旧，请先计提本月折旧。"});
        if (!TCardColumns(c_).Has("jzzbj")) {
            pick.refusal = "打开数据库出错。请与管理员联系升级脚本文件。";
            pick.refusalKind = TCardMessage::Kind::Error;
            pick.keepRow = true;
            return pick;
        }
    }
    for (const TChangeGridRow& other : others)
        for (const char* conflict : rule->conflicts)
            if (other.kindName == conflict && other.audit == "未审核")
                return refuse("在" + kind + "变动记录审核之前，不能增加新的变动记录。",
                              rule->keepOnConflict);
    pick.input = rule->input;
    pick.afterPicker = rule->afterPicker;
    pick.reasonPicker = rule->reasonPicker;
    // Replaces the table's 'M' with 'B', the picker 使用部门变动 uses.
    if (kind == "部门转移" && s.FszAccountingKind == "0") pick.afterPicker = 'B';
    // Codes are given as names and amounts as fixed text, because CheckForSave takes the row's
    // texts in that form and converts them back.
    if (kind == "资产减少" || kind == "原值增加" || kind == "原值减少")
        pick.before = Fixed(card.yz, 2);
    else if (kind == "数量变动")
        pick.before = base::IntToStr(static_cast<long long>(card.gdsl));
    else if (kind == "部门转移")
        pick.before = card.bmmc;
    else if (kind == "使用状况变动")
        pick.before = card.zkmc;
    else if (kind == "折旧方法变动")
        pick.before = lookups.MethodNameByCode(card.zjff);
    else if (kind == "使用部门变动")
        pick.before = card.sybm;
    else if (kind == "使用年限变动")
        pick.before = base::IntToStr(card.yjnx);
    else if (kind == "累计折旧变动")
        pick.before = Fixed(card.ljzj, 2);
    else if (kind == "工作总量变动")
        pick.before = Fixed(card.gzzl, 2);
    else if (kind == "资产类别变动")
        pick.before = card.lbmc;
    else if (kind == "净残值变动")
        pick.before = Fixed(card.jcz, 2);
    else if (kind == "净残值率变动")
        pick.before = Fixed(card.jczl, 5);
    else if (kind == "减值准备")
        pick.before = Fixed(card.jzzbj, 2);
    if (kind == "资产减少") {
        pick.after = "0";
        if (s.FszAccountingKind != "0")
            pick.notes.push_back({TCardMessage::Kind::Information,
                                  "资产减少审核前，如资产没有停止计提折旧,请先计提本月折旧。"});
    }
    return pick;
}

}  // namespace assetdesk
