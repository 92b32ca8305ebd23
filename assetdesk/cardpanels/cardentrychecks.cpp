/*
 * Validates the panels of a card before it is saved and changes some of them on the way: a taken
 * asset code is replaced, an unknown name is emptied and the depreciation account is refilled from
 * the department. CheckCardEntry goes through code, dates, value, life and month counters and ends
 * with the name checks. CheckRequiredCardItems is not part of that run and has to be called on its
 * own.
 */
#include "assetdesk/cardpanels/cardentrychecks.h"

#include <array>

#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cardpanels/cardpanels.h"
#include "assetdesk/cards/cardtexts.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace assetdesk {

bool TCardEntryChecks::CheckCardEntry(bool newCard) const {
    const TCardSession& s = c_.session;
    TCardLookups lookups(c_);
    if (newCard) {
        const std::string code = Content("固定资产代码");
        // Under ZD a taken code is refused outright. Otherwise a new one is fetched, by the
        // department's code under BM and by the category code under other kinds; a failed or empty
        // result ends the check with no message from here.
        if (lookups.AssetCodeExists(code)) {
            if (s.GszAssetCodeKind == "ZD") return Fail("固定资产代码重复,请重新输入。");
            const std::string prefix = s.GszAssetCodeKind == "BM"
                                           ? lookups.DepartmentCodeByName(Content("部门名称"))
                                           : Content("类别代码");
            std::string next;
            if (!lookups.NextAssetCode(prefix, next) || next.empty()) return false;
            SetAssetCodePanel(next, box_);
        }
        // The panel is read again because the code may just have been replaced.
        if (!AssetCodeLengthValid(Content("固定资产代码"), s.GszAssetCodeKind,
                                  s.GszAssetCodeLength))
            return Fail("固定资产代码长度要求为：" + s.GszAssetCodeLength + "，请重新输入。",
                        "固定资产代码");
    }
    const std::string start = Content("开始使用日期");
    // With a system start in 202401, a card start in 202312 passes and one in 202401 is refused.
    // An empty start sorts first, passes here and gets its own message below.
    if (start.substr(0, 6) >= s.FszStartDate.substr(0, 6))
        return Fail("原始卡片开始日期(年月)必须在系统启用日期(年月)之前");
    if (AmountOrZero(Content("原值")) == 0) return Fail("原值不能为零,请重新输入。");
    if (Content("预计使用年限").empty()) return Fail("资产的预计使用年限不能为空!", "预计使用年限");
    if (start.empty()) return Fail("资产的开始使用日期不能为空!");
    if (newCard && start.substr(0, 6) >= s.BusinessMonth())
        return Fail("开始使用日期的月份应在当前业务月份之前。请重新输入开始使用日期!");
    if (!CheckOriginalMonthCounters()) return false;
    return CheckCardNames(true);
}

bool TCardEntryChecks::CheckCardNames(bool pair) const {
    TCardLookups lookups(c_);
    for (common::TFXPanel* panel : CardPanels(box_)) {
        const std::string caption = panel->Caption();
        const std::string content(base::Trim(panel->Content()));
        // Empty names pass here; whether an item may be empty is decided by
        // CheckRequiredCardItems.
        if (content.empty()) continue;
        std::string refusal;
        if ((caption == "部门名称" || caption == "使用部门") &&
            !lookups.DepartmentNameExists(content))
            refusal = "部门:" + content + " 不存在，请重新输入！";
        else if (caption == "折旧方法" && !lookups.MethodNameExists(content))
            refusal = "折旧方法:" + content + " 不存在，请重新输入。";
        else if (caption == "项目" && !lookups.ProjectNameExists(content))
            refusal = "项目: " + content + " 不存在，请重新输入！";
        else if (caption == "使用状况" && !lookups.UsageStateNameExists(content))
            refusal = "使用状况: " + content + " 不存在，请重新输入。";
        else if (caption == "减少方式" && !lookups.DecreaseWayNameExists(content))
            refusal = "减少方式: " + content + " 不存在，请重新输入。";
        else if (caption == "增加方式" && !lookups.IncreaseWayNameExists(content))
            refusal = "增加方式: " + content + " 不存在，请重新输入！";
        if (!refusal.empty()) {
            c_.Show(TCardMessage::Kind::Warning, refusal);
            panel->SetContent("");
            panel->SetFocus();
            return false;
        }
        if (caption == "部门名称")
            SetCardPanelContent(
                lookups.DepartmentDepreciationAccount(lookups.DepartmentCodeByName(content)),
                "对应折旧科目", box_);
    }
    // Equal amounts pass, and an empty panel counts as 0.
    if (pair && AmountOrZero(Content("净值")) < AmountOrZero(Content("净残值")))
        return Fail("净值不能小于净残值,请重新输入净值或净残值");
    return true;
}

bool TCardEntryChecks::CheckRequiredCardItems(bool added) const {
    std::vector<std::string> required = {"卡片编号", "固定资产代码", "固定资产名称", "类别代码",
                                         "类别名称", "部门名称",     "开始使用日期", "使用状况",
                                         "增加方式", "折旧方法",     "预计使用年限", "原值",
                                         "使用部门", "对应折旧科目", "录入人",       "录入日期"};
    if (!added) {
        // Both counters go in just before 原值, which has eleven items ahead of it. The order
        // matters: the message lists the items in it, and the first empty one gets the focus.
        required.insert(required.begin() + 11, "已计提月份");
        required.insert(required.begin() + 12, "已用月份");
    }
    if (Content("折旧方法") == "工作量法") {
        required.push_back("工作总量");
        if (!added) required.push_back("累计工作量");
    }
    std::string list;
    std::string first;
    for (const std::string& caption : required) {
        // An item the card style does not hold cannot be filled in, so it is not demanded.
        if (!CardPanelExists(caption, box_)) continue;
        const std::string content = Content(caption);
        // A zero 原值 formatted with two decimals reads 0.00 and counts as not entered.
        if (content.empty() || (caption == "原值" && content == "0.00")) {
            list += caption + ",";
            if (first.empty()) first = caption;
        }
    }
    if (list.empty()) return true;
    return Fail("以下卡片项不得为空，否则不能存盘。\r\n" + list, first);
}

}  // namespace assetdesk
