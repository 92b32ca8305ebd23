/*
 * Tests the panel values of a stored card in a fixed order and stops at the first one that fails.
 * Both public checks begin with the shared test of original value, life and start date, go on to
 * the month counters, and end with the name checks of TCardEntryChecks. The test of months already
 * depreciated applies only where the card shows that panel. A database failure on the way counts
 * as a failed check.
 */
#include "assetdesk/cardpanels/editedcardchecks.h"

#include "assetdesk/cardpanels/cardentrychecks.h"
#include "assetdesk/cardpanels/cardpanels.h"
#include "assetdesk/cards/cardtexts.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

constexpr const char* DoneAboveUsed =
    "已计提月份不能大于已用月份，请重新输入已计提月份或已用月份。";
constexpr const char* DoneAboveLife = "资产的已计提月份不能大于资产的预计使用年限*12";

}  // namespace

// With focusStart false, an empty start date is reported without a panel for the focus.
bool TEditedCardChecks::CheckLifeAndStart(bool focusStart) const {
    if (Number("原值") == 0) return Fail("原值不能为零,请重新输入。");
    if (Content("预计使用年限").empty()) return Fail("资产的预计使用年限不能为空!", "预计使用年限");
    if (Content("开始使用日期").empty())
        return Fail("资产的开始使用日期不能为空!", focusStart ? "开始使用日期" : "");
    return true;
}

bool TEditedCardChecks::CheckAddedCardBeforeSave() const {
    try {
        if (!CheckLifeAndStart(true)) return false;
        if (CardPanelExists("已计提月份", box_)) {
            const std::string done = Content("已计提月份");
            // Empty used months count as 0, so 3 depreciated months with nothing used are refused.
            const double used = Content("已用月份").empty() ? 0 : Number("已用月份");
            if (!done.empty() && used < Number("已计提月份"))
                return Fail(DoneAboveUsed, "已计提月份");
            if (Number("累计折旧") != 0) {
                if (done.empty()) return Fail("已计提月份必须输入！", "已计提月份");
                // The life is in years, the counter in months: 5 years allow 60 months, and 61 is
                // refused.
                if (Number("预计使用年限") * 12 < Number("已计提月份"))
                    return Fail(DoneAboveLife, "已计提月份");
            } else if (done != "0") {
                // Compared as text, so an empty counter is refused too.
                return Fail("资产的累计折旧为零时,已计提月份须等于零", "已计提月份");
            }
        }
        return TCardEntryChecks(c_, box_).CheckCardNames(false);
    } catch (const base::EDatabaseError&) {
        return Fail(NoDatabaseText);
    }
}

bool TEditedCardChecks::CheckOriginalCardBeforeSave() const {
    try {
        if (!CheckLifeAndStart(false)) return false;
        if (Content("已用月份").empty()) return Fail("已用月份必须输入！", "已用月份");
        if (CardPanelExists("已计提月份", box_)) {
            if (Content("已计提月份").empty()) return Fail("已计提月份必须输入！", "已计提月份");
            const double done = Number("已计提月份");
            if (Number("预计使用年限") * 12 < done) return Fail(DoneAboveLife, "已计提月份");
            if (Number("已用月份") < done) return Fail(DoneAboveUsed, "已计提月份");
        }
        return TCardEntryChecks(c_, box_).CheckCardNames(true);
    } catch (const base::EDatabaseError&) {
        return Fail(NoDatabaseText);
    }
}

}  // namespace assetdesk
