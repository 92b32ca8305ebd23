/*
 * Keeps the panels of a card consistent while it is being entered. ApplyCardItemTypes sets up the
 * panels, HookCardPanelEvents then routes their events here: EditChange corrects content and
 * computes dependent figures on each change, and Exit checks the finished content against the code
 * tables and number rules. The panels themselves are the only store of the figures, so every rule
 * reads and writes them by caption, and the order of steps in EditChange decides which content
 * later steps see.
 */
#include "assetdesk/cardpanels/cardinputrules.h"

#include <algorithm>
#include <array>

#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cardpanels/cardpanels.h"
#include "assetdesk/cards/cardtexts.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"

namespace assetdesk {

using common::TFXPanel;

namespace {

// Panels whose number must be neither negative nor longer than the amount range.
constexpr std::array<const char*, 12> RangedNumbers = {
    "原值",     "累计工作量", "工作总量", "数量",         "净残值",     "净值",
    "累计折旧", "预计清理费", "已用月份", "预计使用年限", "已计提月份", "建筑面积"};
// Panels no card lets the operator type.
constexpr std::array<const char*, 9> NeverTyped = {"类别代码", "类别名称", "卡片编号",
                                                   "录入人",   "审核人",   "录入日期",
                                                   "月折旧率", "月折旧额", "对应折旧科目"};
// The items that only have a meaning under the workload method; WorkloadPanels opens, locks and
// empties them together.
constexpr std::array<const char*, 3> WorkloadItems = {"工作总量", "累计工作量", "工作量单位"};

template <std::size_t N>
bool Among(const std::string& caption, const std::array<const char*, N>& list) {
    for (const char* item : list)
        if (caption == item) return true;
    return false;
}


}  // namespace

// Has to run before the card's values are put into the panels, because integer items are emptied
// here. A panel with no matching item keeps the input type it had.
void TCardInputRules::ApplyCardItemTypes(const std::vector<TCardItemRow>& items) {
    for (TFXPanel* panel : CardPanels(box_)) {
        // Non-input panels and the card title are only locked; they get no type or width.
        if (!IsInputPanel(*panel) || panel->Caption() == "固定资产卡片") {
            panel->SetReadOnly(true);
            continue;
        }
        if (const TCardItemRow* item = FindCardItem(items, panel->Caption())) {
            if (item->ftype == "C") {
                panel->SetDataTypePro(common::wdString);
                panel->SetDataWidth(item->flen);
            } else if (item->ftype == "I") {
                panel->SetDataTypePro(common::wdInteger);
                panel->SetDataDec(0);
                panel->SetDataWidth(0);
                panel->SetContent("");
            } else if (item->ftype == "N") {
                panel->SetDataTypePro(common::wdFloat);
                panel->SetDataWidth(item->flen);
                panel->SetDataDec(item->fdec);
            } else if (item->ftype == "D") {
                // Dates are held as text of eight characters, so the rules can take the year and
                // month from the first six.
                panel->SetDataTypePro(common::wdString);
                panel->SetDataWidth(8);
            }
        }
        // This step only locks. A panel outside the list keeps its state, so editing rights set
        // elsewhere are not undone.
        if (Among(panel->Caption(), NeverTyped)) panel->SetReadOnly(true);
    }
}

// The handlers hold this object and the panel by pointer, so this object has to outlive their use,
// and newly built panels need a new call.
void TCardInputRules::HookCardPanelEvents() {
    for (TFXPanel* panel : CardPanels(box_)) {
        panel->OnEditChange = [this, panel](vcl::TObject*) {
            // The focus tells typing from filling by program: a panel that a rule fills while the
            // operator is in another one counts as not typed.
            EditChange(*panel, panel->PanelFocused());
        };
        panel->OnExit = [this, panel](vcl::TObject*) { Exit(*panel); };
        panel->OnButtonClick = [this, panel](vcl::TObject*) {
            // The callback is looked up at the click, so it may be set after the hooking; without
            // one the button does nothing.
            if (OnPanelButton) OnPanelButton(*panel);
        };
    }
}

// A missing panel, an empty one and text that is no amount all read as 0.
double TCardInputRules::Value(const std::string& caption) const {
    return AmountOrZero(GetCardPanelContent(caption, box_));
}

void TCardInputRules::SetNumber(const std::string& caption, double value) {
    SetCardPanelNumber(caption, box_, value, c_.session.FiRateDecimals);
}

// A fraction such as 0.05 needs the session's rate decimals; two decimals would lose part of a
// finer rate.
void TCardInputRules::SetRate(const std::string& caption, double value) {
    SetCardPanelContent(base::FloatToStrF(value, base::ffFixed, 18, c_.session.FiRateDecimals),
                        caption, box_);
}

void TCardInputRules::Warn(const std::string& text) const {
    c_.Show(TCardMessage::Kind::Warning, text);
}

// Opens the workload items when `workload` is set and locks them otherwise; `empty` also clears
// them, which is done separately so that entered figures can survive an unlock.
void TCardInputRules::WorkloadPanels(bool workload, bool empty) {
    for (const char* item : WorkloadItems) {
        if (empty) ClearCardPanelContent(item, box_);
        for (TFXPanel* panel : CardPanels(box_))
            if (panel->Caption() == item) panel->SetReadOnly(!workload);
    }
}

void TCardInputRules::EditChange(TFXPanel& panel, bool typed) {
    const std::string caption = panel.Caption();
    std::string content = panel.Content();
    // Takes one line break out of the panel and the local copy alike, so that the comparisons
    // below work on the same text the panel shows.
    if (std::size_t crlf = content.find("\r\n"); crlf != std::string::npos) {
        content.erase(crlf, 2);
        panel.SetContent(content);
    }
    if (Among(caption, RangedNumbers)) {
        // The limit counts characters, including sign, point and separators: 15 pass, 16 are reset
        // to 0. Returning at once keeps the refused figure out of the computations below.
        if (content.size() >= 16) {
            Warn("输入的值已大于规定的数据范围。");
            panel.SetContent("0");
            return;
        }
        if (AmountOrZero(content) < 0) {
            Warn("输入的值必须大于零。");
            panel.SetContent("0");
            return;
        }
    }
    if (caption == "开始使用日期") {
        const std::string& business = c_.session.GszBusinessDate;
        // Waits until year and month are complete. With a business date in 202403 and a start in
        // 202311 the count is 12 + 3 - 11 - 1 = 3, for December to February. The business date
        // must carry its year and month in the first six characters.
        if (content.size() >= 6 && IsIntegerText(content.substr(0, 6))) {
            // A card started in the business month or later has no month depreciated yet.
            const int months = std::max(0, (base::StrToIntDef(business.substr(0, 4), 0) -
                                            base::StrToIntDef(content.substr(0, 4), 0)) *
                                                   12 +
                                               base::StrToIntDef(business.substr(4, 2), 0) -
                                               base::StrToIntDef(content.substr(4, 2), 0) - 1);
            const std::string done = GetCardPanelContent("已计提月份", box_);
            // Only an empty or zero count is filled in, so a count the operator entered is kept.
            if (done.empty() || done == "0")
                SetCardPanelContent(base::IntToStr(months), "已计提月份", box_);
        }
        // The months used belong to the former date and have to be entered again; the
        // original-card check refuses them when empty.
        ClearCardPanelContent("已用月份", box_);
    }
    if (caption == "预计使用年限" && content == "0") {
        panel.SetContent("");
        return;
    }
    // Choosing the workload method keeps what the items hold; any other text empties and locks
    // them.
    if (caption == "折旧方法") WorkloadPanels(content == "工作量法", content != "工作量法");
    // Runs for typed and filled content alike. For 10000 with 累计折旧 2500 and a rate of 0.05, 净值
    // becomes 7500 and 净残值 500.
    if (caption == "原值") {
        const double yz = AmountOrZero(content);
        SetNumber("净值", yz - Value("累计折旧"));
        SetNumber("净残值", yz * Value("净残值率"));
    }
    // Each figure below computes its partner. Limiting this to the focused panel keeps a partner
    // just filled from computing the first figure back.
    if (typed) {
        const double yz = Value("原值");
        if (caption == "累计折旧" || caption == "净值") {
            const double value = AmountOrZero(content);
            if (yz == 0) {
                Warn("请先输入原值。");
                panel.SetContent("0.00");
            } else if (value > yz) {
                Warn(caption == "累计折旧" ? "累计折旧不能大于原值,请重新输入！"
                                           : "净值不能大于原值。");
                panel.SetContent("0.00");
            } else {
                // The two always add up to 原值: typing 2500 in one of them on 10000 puts 7500 in
                // the other.
                SetNumber(caption == "累计折旧" ? "净值" : "累计折旧", yz - value);
            }
        } else if (caption == "净残值率") {
            // The rate is a fraction, so 0.05 stands for five percent and 1 is already refused. On
            // 10000 it gives a salvage of 500.
            const double rate = AmountOrZero(content);
            if (yz == 0) {
                Warn("请先输入原值。");
                panel.SetContent("0.0000");
            } else if (rate >= 1) {
                Warn("净残值率取值范围应在0~100%之间 ，请重新输入！");
                panel.SetContent("0.00");
            } else {
                SetNumber("净残值", yz * rate);
            }
        } else if (caption == "净残值") {
            const double salvage = AmountOrZero(content);
            if (yz == 0) {
                Warn("请先输入原值。");
                panel.SetContent("0.00");
            } else if (salvage > yz) {
                Warn("净残值不能大于原值。");
                panel.SetContent("0.00");
            } else {
                // The reverse of the rate rule: 500 on 10000 gives 0.05. The zero test above keeps
                // this from dividing by zero.
                SetRate("净残值率", salvage / yz);
            }
        }
    }
    // An empty total reads as 0, so the total has to be entered before the accumulated workload.
    if (caption == "累计工作量" && Value("累计工作量") > Value("工作总量")) {
        Warn("累计工作量不能大于工作总量。请重新输入。");
        panel.SetContent("");
    }
}

// Returns false in every case so that a rule can warn and leave in one statement. With `keep` the
// content stays for correction instead of being emptied.
bool TCardInputRules::Refuse(TFXPanel& panel, const std::string& text, bool keep) {
    Warn(text);
    if (!keep) panel.SetContent("");
    panel.SetFocus();
    return false;
}

bool TCardInputRules::Exit(TFXPanel& panel) {
    const std::string caption = panel.Caption();
    const std::string content = panel.Content();
    // An empty panel may be left, so the operator can fill the card in any order; required items
    // are checked at saving.
    if (content.empty()) return true;
    TCardLookups lookups(c_);
    if (caption == "固定资产代码") {
        if (content.find(' ') != std::string::npos)
            return Refuse(panel, "固定资产代码中不允许有空格");
        if (lookups.AssetCodeExists(content)) return Refuse(panel, "固定资产代码重复,请重新输入。");
        if (OnAssetCode) OnAssetCode(content);
        return true;
    }
    if (caption == "预计使用年限" && content == "0") return Refuse(panel, "预计使用年限不能为零!");
    if (caption == "部门名称" || caption == "使用部门") {
        if (!lookups.DepartmentNameExists(content))
            return Refuse(panel, "部门:" + content + " 不存在，请重新输入！");
        // Only 部门名称 decides the depreciation account; 使用部门 is merely checked for existence.
        if (caption == "部门名称")
            SetCardPanelContent(
                lookups.DepartmentDepreciationAccount(lookups.DepartmentCodeByName(content)),
                "对应折旧科目", box_);
        return true;
    }
    if (caption == "项目" && !lookups.ProjectNameExists(content))
        return Refuse(panel, "项目: " + content + " 不存在，请重新输入！");
    if (caption == "使用状况" && !lookups.UsageStateNameExists(content))
        return Refuse(panel, "使用状况: " + content + " 不存在，请重新输入。");
    if (caption == "减少方式" && !lookups.DecreaseWayNameExists(content))
        return Refuse(panel, "减少方式: " + content + " 不存在，请重新输入。");
    if (caption == "增加方式" && !lookups.IncreaseWayNameExists(content))
        return Refuse(panel, "增加方式: " + content + " 不存在，请重新输入！");
    if (caption == "折旧方法") {
        if (!lookups.MethodNameExists(content))
            return Refuse(panel, "折旧方法:" + content + " 不存在，请重新输入。");
        WorkloadPanels(content == "工作量法", true);
        return true;
    }
    // Numbers: a text that is no number is refused like a number out of its rule.
    double value = 0;
    // Exit parses strictly, while EditChange reads unfinished text as 0 so as not to disturb
    // typing. From here on `value` holds the parsed number, and writing it back gives the panel
    // its final format.
    const bool numeric = caption == "原值" || caption == "累计折旧" || caption == "累计工作量" ||
                         caption == "净值" || caption == "净残值" || caption == "净残值率" ||
                         caption == "工作总量";
    if (numeric) {
        try {
            value = ParseAmountText(content).ToDouble();
        } catch (const base::EConvertError&) {
            return Refuse(panel, "输入的值不是数字，请重新输入。");
        }
    }
    if (caption == "原值") {
        if (value == 0) return Refuse(panel, "原值不能为零,请重新输入。");
        SetNumber(caption, value);
    } else if (caption == "累计折旧" || caption == "累计工作量") {
        SetNumber(caption, value);
    } else if (caption == "净值") {
        // The text is kept here because either of the two figures may be the wrong one. Equal
        // amounts pass.
        if (value < Value("净残值"))
            return Refuse(panel, "净值不能小于净残值,请重新输入净值", true);
        SetNumber(caption, value);
    } else if (caption == "净残值") {
        if (value > Value("净值"))
            return Refuse(panel, "净残值不能大于净值,请重新输入净残值", true);
        SetNumber(caption, value);
    } else if (caption == "净残值率") {
        SetRate(caption, value);
    } else if (caption == "工作总量") {
        if (value == 0) return Refuse(panel, "工作总量不能为零,请重新输入。");
        SetNumber(caption, value);
    }
    return true;
}

}  // namespace assetdesk
