/*
 * Re-checks an edited card from its panels and stops at the first refusal. Check picks the branch
 * by the start month, then hands over to the shared entry checks for names and empty items. The
 * names go first because that step fills 对应折旧科目 from the department, an item the empty-item check
 * demands.
 */
#include "assetdesk/cardpanels/cardeditchecks.h"

#include "assetdesk/cardpanels/cardentrychecks.h"
#include "assetdesk/cardpanels/cardpanels.h"
#include "assetdesk/cards/cardtexts.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace assetdesk {

bool TCardEditChecks::Check() const {
    const TCardEntryChecks entry(c_, box_);
    // Year and month compare as text, which works while both are yyyymm: 202312 sorts before
    // 202401. An empty date sorts before any month, so it takes the original-card path and is
    // refused there.
    if (Content("开始使用日期").substr(0, 6) < c_.session.BusinessMonth())
        return CheckOriginalCard() && entry.CheckRequiredCardItems(false);
    return CheckAddedCard() && entry.CheckRequiredCardItems(true);
}

bool TCardEditChecks::CheckOriginalCard() const {
    if (AmountOrZero(Content("原值")) == 0) return Fail("原值不能为零,请重新输入。");
    if (Content("预计使用年限").empty()) return Fail("资产的预计使用年限不能为空!", "预计使用年限");
    if (Content("开始使用日期").empty()) return Fail("资产的开始使用日期不能为空!");
    if (!CheckOriginalMonthCounters()) return false;
    return TCardEntryChecks(c_, box_).CheckCardNames(true);
}

bool TCardEditChecks::CheckAddedCard() const {
    if (AmountOrZero(Content("原值")) == 0) return Fail("原值不能为零,请重新输入。");
    if (Content("预计使用年限").empty()) return Fail("资产的预计使用年限不能为空!", "预计使用年限");
    if (Content("开始使用日期").empty()) return Fail("资产的开始使用日期不能为空!");
    if (CardPanelExists("已计提月份", box_)) {
        const std::string used = Content("已用月份").empty() ? "0" : Content("已用月份");
        const std::string doneText = Content("已计提月份");
        // The months are whole numbers; a text that is none is told, not taken as zero.
        int done = 0;
        if (doneText.empty()) return Fail("已计提月份必须输入！", "已计提月份");
        if (!base::TryStrToInt(doneText, done))
            return Fail("已计提月份必须是整数，请重新输入。", "已计提月份");
        const bool depreciated = AmountOrZero(Content("累计折旧")) != 0;
        // An empty 已用月份 was read as 0 above, so with it any count over 0 is refused.
        if (AmountOrZero(used) < done)
            return Fail("已计提月份不能大于已用月份，请重新输入已计提月份或已用月份。",
                        "已计提月份");
        // A life of 5 years allows 60 months, so 61 is refused.
        if (depreciated && done > 12 * AmountOrZero(Content("预计使用年限")))
            return Fail("资产的已计提月份不能大于资产的预计使用年限*12", "已计提月份");
        if (!depreciated && done != 0)
            return Fail("资产的累计折旧为零时,已计提月份须等于零", "已计提月份");
    }
    return TCardEntryChecks(c_, box_).CheckCardNames(false);
}

}  // namespace assetdesk
