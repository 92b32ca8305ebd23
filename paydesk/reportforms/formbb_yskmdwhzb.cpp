/*
 * Shows the sums per budget subject in a window built on the statistics frame. The constructor
 * copies the dialog's conditions, fills the level box and fixes the columns; BuildReport then
 * queries the database and turns the answer into text cells, matched to the columns by field name.
 * The level count and full code length worked out at construction go into every later query.
 * Opening builds a window only when none with the same caption is found, and loads the data after
 * showing it.
 */
#include "paydesk/reportforms/formbb_yskmdwhzb.h"

#include <algorithm>

#include "common/desk/deskhost.h"
#include "paydesk/reportforms/formyskmdwhzbload.h"
#include "paydesk/reports/changereports.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/paycodes.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

// Also the key by which OpenBudgetSubjectSummary finds the open window, and the title that
// PreparePrint writes.
constexpr const char* WindowCaption = "预算科目单位汇总表";

bool HasField(const data::DataPacket& packet, const std::string& name) {
    return std::any_of(packet.Fields.begin(), packet.Fields.end(),
                       [&](const data::PacketField& f) { return base::SameText(f.Name, name); });
}

}  // namespace

TFormBB_yskmdwhzb::TFormBB_yskmdwhzb(vcl::TComponent* owner, const TyskmdwhzbloadForm& conditions)
    : TFormStatisticsFrame(owner, "FormBB_yskmdwhzb", WindowCaption, 410), conditions_(conditions.Conditions) {
    // The span of runs is fixed by the dialog, so the frame's year and run boxes are hidden with
    // their labels and the period appears as plain text instead.
    for (vcl::TControl* control : {static_cast<vcl::TControl*>(SpinEdityear), static_cast<vcl::TControl*>(SpinEditStartCs),
                                   static_cast<vcl::TControl*>(SpinEditEndCs)})
        control->SetVisible(false);
    for (const char* label : {"LabelYear", "Labeldao", "Labelci"})
        vcl::RequireTyped<vcl::TLabel>(*this, label).SetVisible(false);
    LabelRQ = AddLabel("LabelRQ", conditions.PeriodCaption, 8, 12);
    AddLabel("LabelDMFJ", "代码分级显示", 200, 12);
    ComboBoxDMFJ = vcl::Place<vcl::TComboBox>(this, PanelCondition, "ComboBoxDMFJ", 290, 8, 80, 24);
    ComboBoxDMFJ->SetStyle(vcl::csDropDownList);
    CheckBoxMX = vcl::Place<vcl::TCheckBox>(this, PanelCondition, "CheckBoxMX", 390, 10, 80, 20, "明细级");
    CheckBoxMX->SetChecked(conditions_.Detail);
    AddLabel("LabelDW", "单位：元", 700, 12);

    // The levels of the budget subjects' scheme: at most eight offered, the deepest chosen; the
    // first summary takes every level.
    levels_ = CodeLevelCount('4');
    // The length of a code that has every level: level lengths of 3, 2 and 2 would add up to 7.
    for (int level = 1; level <= levels_; ++level) fullLength_ += CodeLevelLength('4', level);
    static const char* const names[] = {"类", "款", "项", "目", "节", "", "", ""};
    // The cap of 8 keeps the index inside the names array. Levels six to eight get blank entries,
    // so an entry's index is still its level minus one: with five levels, index 4 is chosen and
    // stands for level 5.
    for (int level = 1; level <= std::min(levels_, 8); ++level) ComboBoxDMFJ->Items().Add(names[level - 1]);
    ComboBoxDMFJ->SetItemIndex(std::min(levels_, 8) - 1);

    itemColumns_ = {{"yskmdm", "预算科目.代码", false, 0, 100},
                {"yskmmc", "预算科目.名称", false, 0, 160},
                {"bmdm", "部门.代码", false, 0, 45},
                {"bmmc", "部门.名称", false, 0, 70}};
    try {
        // A database error here leaves the window usable with the four fixed columns, after a
        // message.
        wages::TProviderPayrollDatabase db = reports::ReportDatabase();
        for (const reports::TGZFields& item : reports::BudgetSummaryItems(db, StatisticsScope()))
            itemColumns_.push_back({item.FieldName, item.Name, true, 2, 60});
    } catch (const base::EDatabaseError&) {
        ShowMessageBox("打开数据表出错，请退出重试。", pmConfirmation);
    }
    // These are added behind the print items already there; PreparePrint addresses items by
    // position, so the order of adding matters.
    for (vcl::TComponent* control : {static_cast<vcl::TComponent*>(LabelRQ), FindComponent("LabelDW")}) {
        common::TOtherItem& item = FormPrintZB->OtherItems().Add();
        item.DataType = common::ptNormal;
        item.SetComponent(control);
    }
    DoCreate();
}

int TFormBB_yskmdwhzb::ShownLevel() const {
    // With ten levels the first load takes all ten, while the box can give eight at most.
    return firstLoad_ ? levels_ : ComboBoxDMFJ->ItemIndex() + 1;
}

void TFormBB_yskmdwhzb::BuildReport() {
    // Read again at every refresh. The constructor set the box from this same field, so the first
    // load keeps the dialog's choice.
    conditions_.Detail = CheckBoxMX->Checked();
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    const TPaySession& session = Session();
    data::DataPacket answer;
    try {
        // The operator's rights are read in the same try as the sums, so a failure of either gives
        // one message and an empty grid. The early return leaves firstLoad_ set, and the next
        // attempt again takes every level.
        const std::string modes = reports::DataRightsModes(db, session.gvCZY.ID);
        answer = db.Select(reports::BudgetSummaryCall(StatisticsScope(), session.gvCZY.ID, modes, conditions_,
                                                      session.BudgetSubjectRule, fullLength_, ShownLevel()));
    } catch (const base::EDatabaseError&) {
        ShowMessageBox("打开数据表出错，请退出重试。", pmConfirmation);
        ShowRows(itemColumns_, {});
        return;
    }
    std::vector<std::vector<std::string>> rows;
    for (std::size_t r = 0; r < answer.Rows.size(); ++r) {
        std::vector<std::string> cells;
        for (const TStatColumn& column : itemColumns_) {
            // A column the answer lacks stays empty.
            if (!HasField(answer, column.Name)) {
                // The empty cell holds the place, so the cells after it stay under their own
                // columns.
                cells.emplace_back();
            } else if (column.Amount) {
                const data::Variant value = wages::PacketValue(answer, r, column.Name);
                // A null amount is replaced by a default Currency before formatting, so it is not
                // converted from null.
                cells.push_back(AmountText(value.IsNull() ? base::Currency() : value.AsCurrency(), column.Decimals));
            } else {
                cells.push_back(wages::PacketText(answer, r, column.Name));
            }
        }
        rows.push_back(std::move(cells));
    }
    // Cleared only once an answer has been read; from here on the level box decides.
    firstLoad_ = false;
    ShowRows(itemColumns_, rows);
}

void TFormBB_yskmdwhzb::PreparePrint() {
    FormPrintZB->OtherItems().Items(0).Text = "单位:" + Session().gvHSDWDM;
    FormPrintZB->OtherItems().Items(4).Text = WindowCaption;
    FormPrintZB->PrintSum = false;
}

void OpenBudgetSubjectSummary(const TyskmdwhzbloadForm& conditions) {
    common::TDeskHost host;
    host.MainForm = dynamic_cast<vcl::TForm*>(vcl::Application->MainForm());
    // Without a main form there is nothing to search and a new window is made. If one is found,
    // the conditions passed in are not used.
    if (auto* open = host.MainForm ? host.MainForm->FindMDIChild(WindowCaption) : nullptr) {
        open->BringToFront();
        return;
    }
    auto* form = new TFormBB_yskmdwhzb(common::ChildOwner(host), conditions);
    form->Show();
    form->BringToFront();
    form->RefreshReport();
}

}  // namespace paydesk
