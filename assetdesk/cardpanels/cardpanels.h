#pragma once

#include <string>
#include <vector>

#include "assetdesk/cards/cardsave.h"
#include "common/controls/fxpanel.h"
#include "platform/vcl/controls.h"

// The card panels of a card form: caption-and-content panels (TFXPanel) that a card style lays
// out inside a container. The forms keep no references to them; they address a panel by its
// caption, the name of a card item ("固定资产代码", "原值"). Several panels may carry one
// caption: a routine that sets something sets it on each of them. Only TFXPanel children of
// the container count, in the order the container holds them.
namespace assetdesk {

// The container's panels, in order.
std::vector<common::TFXPanel*> CardPanels(const vcl::TWinControl& container);
// Input panels are items (ftKP) and dates (ftDatePicker); the rest are lines and labels.
bool IsInputPanel(const common::TFXPanel& panel);
// The item panels of a card as the card save takes them, in the order of the container (the
// title panel left out).
std::vector<TCardValue> CardPanelValues(const vcl::TWinControl& container);

void SetCardPanelContent(const std::string& content, const std::string& caption,
                         vcl::TWinControl& container);
// The content of the last panel with the caption; empty when none has it.
std::string GetCardPanelContent(const std::string& caption, const vcl::TWinControl& container);
void ClearCardPanelContent(const std::string& caption, vcl::TWinControl& container);
void SetAssetCodePanel(const std::string& gddm, vcl::TWinControl& container);
void SetCardNumberPanel(int kpbh, vcl::TWinControl& container);
// The number with thousands separators and two decimals, or the rate decimals for the
// salvage rate "净残值率".
void SetCardPanelNumber(const std::string& caption, vcl::TWinControl& container, double number,
                        int rateDecimals);
bool CardPanelExists(const std::string& caption, const vcl::TWinControl& container);
void FocusCardPanel(const std::string& caption, vcl::TWinControl& container);
void LockCardPanel(const std::string& caption, vcl::TWinControl& container);
void LockAllCardPanels(vcl::TWinControl& container);
// Frees every panel, the last first; the container's other controls stay.
void ClearCardPanels(vcl::TWinControl& container);

// Which panels of an existing card may be edited: on an audited card ("YS") only the items
// that no change record carries, on an unaudited one ("NS") all but the computed and the
// bookkeeping items (and, on a card added in its start month, the accumulated values). Other
// modes change nothing.
void SetCardPanelsEditable(const std::string& cardKind, const std::string& mode,
                           vcl::TWinControl& container);
// Which panels of a new card may be edited, by its kind ("KPadd", "KPinput") under the asset
// code kind ("ZD", "LB", "BM" or empty). Non-input panels are always read-only.
void SetNewCardPanelsEditable(vcl::TWinControl& container, const std::string& cardKind,
                              const std::string& assetCodeKind);
// The workload panels by the method shown on the card: locked unless it is "工作量法"; then
// mode "Y" opens 工作总量, 累计工作量 and 工作量单位, mode "Z" only 工作总量 and 工作量单位.
void ApplyWorkloadPanelState(vcl::TWinControl& container, const std::string& mode);
// The workload panels of a card kind (KPadd: 工作总量, 工作量单位; KPinput also 累计工作量):
// for a workload-method card read-only when audited ("YS"), editable when not ("NS"); for
// any other method read-only.
void ApplyWorkloadPanelsForCardKind(const std::string& cardKind, const std::string& mode,
                                    bool workloadMethod, vcl::TWinControl& container);
// Read-only panels leave the tab sequence; editable ones join it in the order the card lays
// them out, row by row and each row from left to right.
void SetCardTabOrder(vcl::TWinControl& container);

}  // namespace assetdesk
