/*
 * Reads card items as trimmed text from the panels and turns a broken rule into a warning, the
 * focus and a false result, which the derived checks pass straight on to their callers.
 */
#include "assetdesk/cardpanels/cardpanelchecks.h"

#include "assetdesk/cardpanels/cardpanels.h"
#include "assetdesk/cards/cardtexts.h"
#include "platform/base/strutils.h"

namespace assetdesk {

std::string TCardPanelChecks::Content(const std::string& caption) const {
    return std::string(base::Trim(GetCardPanelContent(caption, box_)));
}

double TCardPanelChecks::Number(const std::string& caption) const {
    return AmountOrZero(Content(caption));
}

// Without `focus` the focus stays where it is.
bool TCardPanelChecks::Fail(const std::string& text, const std::string& focus) const {
    c_.Show(TCardMessage::Kind::Warning, text);
    if (!focus.empty()) FocusCardPanel(focus, box_);
    return false;
}

bool TCardPanelChecks::CheckOriginalMonthCounters() const {
    if (Content("已用月份").empty()) return Fail("已用月份必须输入！", "已用月份");
    if (CardPanelExists("已计提月份", box_)) {
        const std::string done = Content("已计提月份");
        if (done.empty()) return Fail("已计提月份必须输入！", "已计提月份");
        const double months = AmountOrZero(done);
        // A life of 5 years gives a limit of 60 months, and 60 itself passes. Text that is no
        // amount counts as 0 in these comparisons.
        if (months > AmountOrZero(Content("预计使用年限")) * 12)
            return Fail("资产的已计提月份不能大于资产的预计使用年限*12", "已计提月份");
        if (AmountOrZero(Content("已用月份")) < months)
            return Fail("已计提月份不能大于已用月份，请重新输入已计提月份或已用月份。",
                        "已计提月份");
    }
    return true;
}

}  // namespace assetdesk
