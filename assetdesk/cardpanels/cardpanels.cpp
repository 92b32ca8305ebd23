/*
 * Finds the panels of a card by caption among the controls of a container, and reads, fills, locks
 * and orders them. CardPanels collects the panels, ForCaption picks those with a given caption,
 * and nearly everything else is built on these two; no state is kept besides the panels. The
 * locking functions decide by card kind and mode which items are read-only. SetCardTabOrder builds
 * on their result, so it has to run after them.
 */
#include "assetdesk/cardpanels/cardpanels.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/base/formatting.h"

namespace assetdesk {

using common::TFXPanel;

namespace {

template <std::size_t N>
bool Among(const std::string& caption, const std::array<const char*, N>& list) {
    return std::any_of(list.begin(), list.end(), [&](const char* item) { return caption == item; });
}

// The items an audited card keeps as its change records left them.
constexpr std::array<const char*, 30> AuditedLocked = {
    "卡片编号",     "固定资产代码", "固定资产名称", "类别代码", "类别名称",     "对应折旧科目",
    "部门名称",     "使用状况",     "减少方式",     "增加方式", "预计使用年限", "折旧方法",
    "开始使用日期", "已计提月份",   "已用月份",     "使用部门", "原值",         "净残值",
    "净残值率",     "累计折旧",     "净值",         "工作总量", "累计工作量",   "工作量单位",
    "月折旧率",     "月折旧额",     "录入人",       "审核人",   "数量",         "录入日期"};
// The computed and bookkeeping items of an unaudited card.
constexpr std::array<const char*, 9> UnauditedLocked = {"固定资产代码", "卡片编号", "对应折旧科目",
                                                        "月折旧率",     "月折旧额", "录入人",
                                                        "审核人",       "净值",     "录入日期"};
// On a card of kind KPadd these stay locked in addition to the unaudited list; on other kinds they
// are open.
constexpr std::array<const char*, 2> AddedAccumulated = {"累计折旧", "累计工作量"};
constexpr std::array<const char*, 15> NewAddedLocked = {
    "固定资产卡片", "卡片编号", "类别代码",   "类别名称", "对应折旧科目",
    "累计折旧",     "净值",     "已计提月份", "已用月份", "累计工作量",
    "月折旧率",     "月折旧额", "录入人",     "审核人",   "录入日期"};
// Unlike on an added card, the accumulated figures, the net value and the month counters are open
// here, since an original card brings them along from its earlier use.
constexpr std::array<const char*, 10> NewOriginalLocked = {
    "固定资产卡片", "卡片编号", "类别代码", "类别名称", "对应折旧科目",
    "月折旧率",     "月折旧额", "录入人",   "审核人",   "录入日期"};
constexpr std::array<const char*, 3> WorkloadItems = {"工作总量", "累计工作量", "工作量单位"};

const char* const WorkloadMethodName = "工作量法";

// The fixed places of the main items in the tab sequence. 开始使用日期 shares its place with
// 折旧方法: whichever of the two comes later takes it and pushes the other back.
template <class F>
void ForCaption(const std::string& caption, const vcl::TWinControl& container, F f) {
    // Calls `f` for every panel with the caption and not at all when there is none, so setting an
    // item the card style lacks does nothing.
    for (TFXPanel* panel : CardPanels(container))
        if (panel->Caption() == caption) f(*panel);
}

void SetReadOnly(const std::string& caption, vcl::TWinControl& container, bool on) {
    ForCaption(caption, container, [on](TFXPanel& p) { p.SetReadOnly(on); });
}

}  // namespace

// Takes only direct children of the container, in its control order, and skips controls of other
// types. The pointers are borrowed: they become invalid once ClearCardPanels has freed the panels.
std::vector<TFXPanel*> CardPanels(const vcl::TWinControl& container) {
    std::vector<TFXPanel*> panels;
    for (int i = 0; i < container.ControlCount(); ++i)
        if (auto* panel = dynamic_cast<TFXPanel*>(container.Controls(i))) panels.push_back(panel);
    return panels;
}

// Panels of other styles hold no card value: they are left out of CardPanelValues and locked by
// the editing rules.
bool IsInputPanel(const TFXPanel& panel) {
    return panel.Style() == common::ftKP || panel.Style() == common::ftDatePicker;
}

std::vector<TCardValue> CardPanelValues(const vcl::TWinControl& container) {
    std::vector<TCardValue> values;
    for (TFXPanel* panel : CardPanels(container))
        if (IsInputPanel(*panel) && panel->Caption() != "固定资产卡片")
            values.push_back({panel->Caption(), panel->Content()});
    return values;
}

void SetCardPanelContent(const std::string& content, const std::string& caption,
                         vcl::TWinControl& container) {
    ForCaption(caption, container, [&](TFXPanel& p) { p.SetContent(content); });
}

// A missing panel gives the same empty text as an empty one; callers that must tell them apart use
// CardPanelExists. If several panels share the caption, the last one counts.
std::string GetCardPanelContent(const std::string& caption, const vcl::TWinControl& container) {
    std::string content;
    ForCaption(caption, container, [&](TFXPanel& p) { content = p.Content(); });
    return content;
}

void ClearCardPanelContent(const std::string& caption, vcl::TWinControl& container) {
    SetCardPanelContent("", caption, container);
}

void SetAssetCodePanel(const std::string& gddm, vcl::TWinControl& container) {
    SetCardPanelContent(gddm, "固定资产代码", container);
}

void SetCardNumberPanel(int kpbh, vcl::TWinControl& container) {
    SetCardPanelContent(base::IntToStr(kpbh), "卡片编号", container);
}

void SetCardPanelNumber(const std::string& caption, vcl::TWinControl& container, double number,
                        int rateDecimals) {
    // Amounts get two decimals; only the salvage rate follows the setting passed in, as two
    // decimals would round 0.125.
    int decimals = caption == "净残值率" ? rateDecimals : 2;
    SetCardPanelContent(base::FloatToStrF(number, base::ffNumber, 14, decimals), caption,
                        container);
}

bool CardPanelExists(const std::string& caption, const vcl::TWinControl& container) {
    bool found = false;
    ForCaption(caption, container, [&](TFXPanel&) { found = true; });
    return found;
}

void FocusCardPanel(const std::string& caption, vcl::TWinControl& container) {
    ForCaption(caption, container, [](TFXPanel& p) { p.SetFocus(); });
}

void LockCardPanel(const std::string& caption, vcl::TWinControl& container) {
    SetReadOnly(caption, container, true);
}

void LockAllCardPanels(vcl::TWinControl& container) {
    for (TFXPanel* panel : CardPanels(container)) panel->SetReadOnly(true);
}

// The list is complete before the first panel is freed, so the loop does not depend on the
// container's control list while that shrinks. Panels go from last to first, and other controls
// stay.
void ClearCardPanels(vcl::TWinControl& container) {
    std::vector<TFXPanel*> panels = CardPanels(container);
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) vcl::Free(*it);
}

void SetCardPanelsEditable(const std::string& cardKind, const std::string& mode,
                           vcl::TWinControl& container) {
    // YS uses the list for audited cards and NS the one for unaudited cards. In another mode no
    // panel is touched.
    if (mode != "YS" && mode != "NS") return;
    for (TFXPanel* panel : CardPanels(container)) {
        const std::string caption = panel->Caption();
        bool locked;
        if (!IsInputPanel(*panel))
            locked = true;
        else if (mode == "YS")
            locked = Among(caption, AuditedLocked);
        else
            locked = Among(caption, UnauditedLocked) ||
                     (cardKind == "KPadd" && Among(caption, AddedAccumulated));
        // Sets both states, so a panel locked for the previous card is opened again when this one
        // allows it.
        panel->SetReadOnly(locked);
    }
}

void SetNewCardPanelsEditable(vcl::TWinControl& container, const std::string& cardKind,
                              const std::string& assetCodeKind) {
    if (cardKind != "KPadd" && cardKind != "KPinput") return;
    // An empty kind counts as known. With an unknown one the input panels keep their state, while
    // the other panels are still locked.
    const bool knownCodeKind = assetCodeKind.empty() || assetCodeKind == "ZD" ||
                               assetCodeKind == "LB" || assetCodeKind == "BM";
    for (TFXPanel* panel : CardPanels(container)) {
        if (!IsInputPanel(*panel)) {
            panel->SetReadOnly(true);
            continue;
        }
        if (!knownCodeKind) continue;
        const std::string caption = panel->Caption();
        panel->SetReadOnly(cardKind == "KPadd" ? Among(caption, NewAddedLocked)
                                               : Among(caption, NewOriginalLocked));
    }
}

void ApplyWorkloadPanelState(vcl::TWinControl& container, const std::string& mode) {
    // The method is read from its panel, so the panel must be filled before this call. Under any
    // other method the workload items are locked whatever the mode.
    if (GetCardPanelContent("折旧方法", container) != WorkloadMethodName) {
        for (const char* item : WorkloadItems) SetReadOnly(item, container, true);
        return;
    }
    if (mode == "Y") {
        for (const char* item : WorkloadItems) SetReadOnly(item, container, false);
    } else if (mode == "Z") {
        // 累计工作量 is left as it is in this mode; only the total and its unit are opened.
        SetReadOnly("工作总量", container, false);
        SetReadOnly("工作量单位", container, false);
    }
}

void ApplyWorkloadPanelsForCardKind(const std::string& cardKind, const std::string& mode,
                                    bool workloadMethod, vcl::TWinControl& container) {
    std::vector<const char*> items;
    // An added card leaves out 累计工作量, whose state is therefore not changed here. Other card kinds
    // are not handled at all.
    if (cardKind == "KPadd")
        items = {"工作总量", "工作量单位"};
    else if (cardKind == "KPinput")
        items = {"累计工作量", "工作总量", "工作量单位"};
    else
        return;
    // Under the workload method the mode decides: YS locks, NS opens, others change nothing. Under
    // another method the items are locked in every mode, so the mode is not tested then.
    if (workloadMethod && mode != "YS" && mode != "NS") return;
    const bool locked = !workloadMethod || mode == "YS";
    for (const char* item : items) SetReadOnly(item, container, locked);
}

// Reads the read-only state of each panel, so a later change of locks needs another call. Locked
// panels drop out of the tab sequence, and the rest are numbered from 0 without gaps.
void SetCardTabOrder(vcl::TWinControl& container) {
    std::vector<TFXPanel*> editable;
    for (TFXPanel* panel : CardPanels(container)) {
        panel->SetTabStop(!panel->ReadOnly());
        if (!panel->ReadOnly()) editable.push_back(panel);
    }
    // As the card lays its items out: row by row, each row from left to right.
    std::stable_sort(editable.begin(), editable.end(), [](const TFXPanel* a, const TFXPanel* b) {
        // Rows are told apart by the exact top position: a panel at top 40, left 300 comes before
        // one at top 41, left 10. The stable sort keeps the container's order for panels at the
        // same place.
        return a->Top() != b->Top() ? a->Top() < b->Top() : a->Left() < b->Left();
    });
    for (std::size_t i = 0; i < editable.size(); ++i)
        editable[i]->SetTabOrder(static_cast<int>(i));
}

}  // namespace assetdesk
