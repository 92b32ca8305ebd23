/*
 * Decides whether a newly added or transferred-in card may be saved, reading the values from its
 * panels. CheckAddedCard runs the checks in order and stops at the first that fails; for a new
 * card CheckNewCode goes first and may replace the code in the panel.
 */
#include "assetdesk/cardpanels/addedcardchecks.h"

#include "assetdesk/cards/assetcoderule.h"
#include "assetdesk/cardpanels/cardentrychecks.h"
#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cardpanels/cardpanels.h"
#include "assetdesk/cards/cardtexts.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace assetdesk {

bool TAddedCardChecks::CheckNewCode() const {
    const TCardSession& s = c_.session;
    TCardLookups lookups(c_);
    if (lookups.AssetCodeExists(Content("固定资产代码"))) {
        // A typed code is the operator's own choice and is refused; only codes made from a prefix
        // are renumbered.
        if (s.GszAssetCodeKind != "LB" && s.GszAssetCodeKind != "BM")
            return Fail("固定资产代码重复,请重新输入。");
        const std::string prefix = s.GszAssetCodeKind == "BM"
                                       ? lookups.DepartmentCodeByName(Content("部门名称"))
                                       : Content("类别代码");
        std::string next;
        if (!lookups.NextAssetCode(prefix, next) || next.empty()) return false;
        SetAssetCodePanel(next, box_);
    }
    // Read again, because the panel may now hold the replacement, which has to pass the same
    // length checks.
    const std::string code = Content("固定资产代码");
    if (!AssetCodeLengthValid(code, s.GszAssetCodeKind, s.GszAssetCodeLength))
        return Fail("固定资产代码长度要求为：" + s.GszAssetCodeLength + "，请重新输入。",
                    "固定资产代码");
    if (!AssetCodeWithinLimit(code)) return Fail(AssetCodeTooLongText(), "固定资产代码");
    return true;
}

bool TAddedCardChecks::CheckAddedCard(bool newCard, bool transferIn) const {
    try {
        if (newCard && !CheckNewCode()) return false;
        if (Number("原值") == 0) return Fail("原值不能为零,请重新输入。");
        if (Content("预计使用年限").empty())
            return Fail("资产的预计使用年限不能为空!", "预计使用年限");
        const std::string start = Content("开始使用日期");
        if (start.empty()) return Fail("资产的开始使用日期不能为空!", "开始使用日期");
        // Compares the first six characters, year and month; the day is free.
        if (newCard && start.substr(0, 6) != c_.session.BusinessMonth())
            return Fail("开始使用日期和当前业务日期应同年同月。", "开始使用日期");
        if (transferIn) {
            if (Content("已用月份").empty()) return Fail("已用月份必须输入！", "已用月份");
            // This counter is optional: a missing or empty panel skips both limits.
            if (CardPanelExists("已计提月份", box_) && !Content("已计提月份").empty()) {
                const double done = Number("已计提月份");
                if (done > Number("已用月份"))
                    return Fail("已计提月份不能大于已用月份，请重新输入已计提月份或已用月份。",
                                "已计提月份");
                // The life is in years: 5 allows up to 60 months, so 61 is refused even when 70
                // months were used.
                if (done > Number("预计使用年限") * 12)
                    return Fail("资产的已计提月份不能大于资产的预计使用年限*12", "预计使用年限");
            }
        }
        return TCardEntryChecks(c_, box_).CheckCardNames(true);
    } catch (const base::EDatabaseError&) {
        // Covers the lookups in CheckNewCode and CheckCardNames too, so a database error refuses
        // the card.
        return Fail(NoDatabaseText);
    }
}

}  // namespace assetdesk
