/*
 * Totals wage rows by groups and sums the user picks, and shows the result in the shared
 * statistics frame. The constructor prepares a work table and restores the last mode, then draws
 * the first report. After that, a new mode or a refresh leads to BuildReport, which queries the
 * totals and turns the returned packet into columns and text cells. Items links the steps: it
 * feeds the work table, the mode, the chooser and the column captions, so it has to be loaded
 * before them. The mode is written back when the window closes.
 */
#include "paydesk/reportforms/formgzhztjb.h"

#include "common/controls/gridlayout.h"
#include "paydesk/reportforms/formdlist.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/sysini.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/place.h"

namespace paydesk {

namespace {

constexpr const char* WindowCaption = "工资汇总统计表";

}  // namespace

TFormGZHZTJB::TFormGZHZTJB(vcl::TComponent* owner)
    : TFormStatisticsFrame(owner, "FormGZHZTJB", WindowCaption, 10242, false),
      savedLayoutOption_(common::GblAutoSaveGridFormat) {
    // The layout option is global to the program. It is off while the window is built, on once the
    // first report stands, and the destructor puts back the value saved in the initialiser list.
    common::GblAutoSaveGridFormat = false;
    mwComboTreeDept = AddCodeBox("mwComboTreeDept", "部门", 8, 170, "");
    reports::FillCodeTreeCombo("BM", *mwComboTreeDept, "所有部门");
    // The box starts on the text of the first tree node, so it is not blank at the first report.
    if (vcl::TTreeNode* first = mwComboTreeDept->Items().GetFirstNode()) mwComboTreeDept->SetText(first->Text());
    Label2 = AddLabel("Label2", "汇总方式", 230, 12);
    Label2->OnClick = [this](vcl::TObject*) { SpeedItemFSClick(); };
    LabelHZFS = AddLabel("LabelHZFS", "", 290, 12);
    LabelHZGZLBinfo = AddLabel("LabelHZGZLBinfo", "", 380, 12);
    LabelHZGZLBinfo->SetVisible(false);
    AddSpeedItem("SpeedItemFS", "方式", [this] { SpeedItemFSClick(); });
    vcl::NewMenuItem(this, &MenuItem("MExec"), "MExec_FS", " 汇总方式(&H)", [this] { SpeedItemFSClick(); });
    ShowLastRun();

    // Without a real category the totals run over several, and the user picks the default set or a
    // custom one. Any answer other than Yes counts as custom.
    const reports::TReportScope s = StatisticsScope();
    if (!reports::RealCategory(s)) {
        LabelHZGZLBinfo->SetVisible(true);
        CustomScope = ShowMessageBox("您是否使用系统默认的汇总工资类别？", pmConfirmation, pbYesNo) != vcl::mrYes;
        LabelHZGZLBinfo->SetCaption(CustomScope ? "汇总类别   自定义方式" : "汇总类别   系统默认方式");
    }
    // The answer above decides both the items and the work table, so this has to follow it. A
    // failure is shown and construction goes on with whatever Items holds by then.
    try {
        wages::TProviderPayrollDatabase db = reports::ReportDatabase();
        Items = reports::PayoutItems(db, s, CustomScope);
        reports::PreparePayoutWorkTable(db, s, CustomScope, Items, Session().gvFFND, Session().gvJZCS);
    } catch (const base::Exception& e) {
        vcl::Application->ShowException(e);
    }
    // The saved names are resolved against Items, so the mode is read after the items are loaded.
    Mode = reports::ModeFromText(Items, ReadSysIniString(IniSection(), "Group", ""),
                                 ReadSysIniString(IniSection(), "Sum", ""));
    LabelHZFS->SetCaption(Mode.Caption());
    // The frame's own close handler is kept and called last; replacing it outright would lose what
    // the frame does on closing.
    const vcl::TCloseEvent frameClose = OnClose;
    OnClose = [this, frameClose](vcl::TObject* sender, vcl::TCloseAction& action) {
        WriteSysIniString(IniSection(), "LabelCaption", Mode.Caption());
        WriteSysIniString(IniSection(), "Group", reports::JoinNames(Mode.Groups));
        WriteSysIniString(IniSection(), "Sum", reports::JoinNames(Mode.Sums));
        frameClose(sender, action);
    };
    DoCreate();
    RefreshReport();
    // Shown: the grid's saved layout is taken (and kept again when the window closes).
    common::GblAutoSaveGridFormat = true;
    THStringGridFxb->LoadGridLayout(common::ProgramGridLayoutFile(LayoutFile()));
}

TFormGZHZTJB::~TFormGZHZTJB() {
    common::GblAutoSaveGridFormat = savedLayoutOption_;
}

// One section for each database, company and category. For "db", "01" and "02" it is
// "Save.db.01.02"; the last two parts are trimmed so that padding makes no second section.
std::string TFormGZHZTJB::IniSection() const {
    const TPaySession& s = Session();
    return "Save." + s.gvDbName + "." + std::string(base::Trim(StatisticsScope().gsdm)) + "." +
           std::string(base::Trim(s.gvLBDM));
}

// The first list offers the items and the tax rate, the second returns the grouping names and the
// third the summed ones. Leaving without OK keeps the present mode.
void TFormGZHZTJB::SpeedItemFSClick() {
    TFormDList chooser(this);
    for (const reports::TPayoutItem& item : Items) chooser.ListBox1->Items().Add(item.Name);
    chooser.ListBox1->Items().Add(reports::TaxRateName);
    if (chooser.ShowModal() != vcl::mrOk) return;
    Mode.Groups = chooser.ListBox2->Items().ToVector();
    Mode.Sums = chooser.ListBox3->Items().ToVector();
    LabelHZFS->SetCaption(Mode.Caption());
    RefreshReport();
}

void TFormGZHZTJB::BuildReport() {
    wages::TProviderPayrollDatabase db = reports::ReportDatabase();
    const reports::TStatRange range = Range();
    data::DataPacket p;
    // On a database error the method returns before ShowRows, so no partial result is handed to
    // the grid.
    try {
        p = reports::PayoutStatistics(db, Items, Mode, range.Year, range.First, range.Last, BoxCode(*mwComboTreeDept));
    } catch (const base::EDatabaseError&) {
        ShowMessageBox("汇总统计时发生错误,可能是部分工资项不能汇总引起的,请重新选择范围", pmInformation);
        return;
    }
    std::vector<TStatColumn> columns;
    // Maps each shown column to its place in the packet, because unknown fields are skipped. If
    // the fields are A, B and cc and B is unknown, this holds 0 and 2, and the cells are read
    // through it.
    std::vector<std::size_t> shown;
    for (std::size_t f = 0; f < p.Fields.size(); ++f) {
        const std::string name = std::string(base::Trim(p.Fields[f].Name));
        const reports::TPayoutItem* item = nullptr;
        for (const reports::TPayoutItem& i : Items)
            if (base::SameText(i.FieldName, name)) item = &i;
        if (item)
            columns.push_back({name, item->Name, item->FieldType == "N", item->FieldDec, 64});
        else if (base::SameText(name, "sl"))
            columns.push_back({name, "税率", true, 2, 64});
        else if (base::SameText(name, "cc"))
            columns.push_back({name, "人数", false, 0, 64});
        else
            continue;
        shown.push_back(f);
    }
    std::vector<std::vector<std::string>> cells;
    for (std::size_t r = 0; r < p.Rows.size(); ++r) {
        std::vector<std::string> line;
        for (std::size_t c = 0; c < shown.size(); ++c) {
            const data::Variant v = p.Rows[r].Values[shown[c]];
            // A null stays blank, so it can be told from an amount of zero.
            if (v.IsNull())
                line.push_back("");
            else if (columns[c].Amount)
                line.push_back(AmountText(v.AsFloat(), columns[c].Decimals));
            else
                line.push_back(std::string(base::Trim(v.AsString())));
        }
        cells.push_back(std::move(line));
    }
    ShowRows(columns, cells);
}

void OpenPayoutSummaryStatistics() {
    if (!HasAnyRight({57}, "对不起，您无权进入该模块！")) return;
    // Called for its effect of bringing up the window; the returned reference is not needed.
    StatisticsWindow<TFormGZHZTJB>(WindowCaption);
}

}  // namespace paydesk
