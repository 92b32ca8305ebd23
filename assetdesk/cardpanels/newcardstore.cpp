/*
 * Stores a card in a loop: read the panels, try the insert, and on a failure put a new number or a
 * new code on the panels for the next round. The panels carry the new values from one round to the
 * next, since CardPanelValues reads them afresh for each try.
 */
#include "assetdesk/cardpanels/newcardstore.h"

#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cardpanels/cardpanels.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace assetdesk {

int TNewCardStore::Store(const std::vector<TEquipmentRow>& equipment) const {
    const TCardSave save(c_, items_);
    const TCardLookups lookups(c_);
    const std::string kind = c_.session.GszAssetCodeKind;
    try {
        for (;;) {
            int kpbh = 0;
            switch (save.TryInsertCard(CardPanelValues(box_), equipment, kpbh)) {
                case TInsertOutcome::Stored:
                    SetCardNumberPanel(kpbh, box_);
                    return kpbh;
                case TInsertOutcome::Refused:
                    return 0;
                case TInsertOutcome::Failed:
                    break;
            }
            // Each try below changes the number or the code before the next insert.
            const int shown =
                base::StrToIntDef(std::string(base::Trim(GetCardPanelContent("卡片编号", box_))), 0);
            // The number is settled before the code: when both are taken, this round changes only
            // the number, and the next failed insert gets to the code. With 120 taken and 125 the
            // highest, the panel shows 126.
            if (shown > 0 && lookups.CardNumberExists(shown)) {
                SetCardNumberPanel(lookups.MaxCardNumber() + 1, box_);
                continue;
            }
            const std::string gddm(base::Trim(GetCardPanelContent("固定资产代码", box_)));
            // Neither number nor code is taken, so the insert failed for another reason and a
            // retry would send the same values.
            if (!lookups.AssetCodeExists(gddm)) {
                c_.Show(TCardMessage::Kind::Warning,
                        "网络或后台数据库可能工作不正常,请与系统管理员联系或稍后再保存!");
                return 0;
            }
            std::string prefix;
            if (kind == "BM")
                prefix = lookups.DepartmentCodeByName(GetCardPanelContent("部门名称", box_));
            else if (kind == "LB")
                prefix = std::string(base::Trim(GetCardPanelContent("类别代码", box_)));
            else {
                c_.Show(TCardMessage::Kind::Warning, "固定资产代码重复,请重新输入");
                return 0;
            }
            std::string code;
            // A code equal to the taken one would send the loop round with nothing changed.
            if (!lookups.NextAssetCode(prefix, code) || code.empty() || code == gddm) return 0;
            SetAssetCodePanel(code, box_);
        }
    } catch (const base::EDatabaseError&) {
        c_.Show(TCardMessage::Kind::Warning, NoDatabaseText);
        return 0;
    }
}

}  // namespace assetdesk
