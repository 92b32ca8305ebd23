/*
 * Shows one user-defined report in a grid and lets the user filter, preview, print and export it.
 * The constructor builds the window, the filter and the print engine from one list of columns,
 * whose order gives the grid and the filter the same indexes. Each time the form is shown, a
 * statement is composed from the columns, the condition and the dictionary's table names, run
 * through the query and copied into the grid. A filter acts on the query, and the grid shows it
 * only when it is filled again.
 */
#include "common/print/userreports/formbbtemplet.h"

#include "common/controls/gridcol.h"
#include "common/controls/thfilter.h"
#include "common/controls/thstringgrid.h"
#include "common/controls/toolbarsize.h"
#include "common/print/exports/expandprint2.h"
#include "common/print/engine/formprint.h"
#include "common/print/userreports/reportdictionary.h"
#include "common/print/userreports/reportquery.h"
#include "common/print/userreports/userreportconnection.h"
#include "common/print/userreports/userreportgrid.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/place.h"

namespace common {

namespace {

constexpr int HelpTopic = 10572;
constexpr int RowsPerPage = 42;

}  // namespace

// The order of the steps counts: the grid and the filter must exist before their columns are
// built, and the columns before the print engine takes the grid. The title is placed last, when
// the bar, label and grid it measures are all there. Child components have the form as owner and
// are not freed here.
TFormBBtemplet::TFormBBtemplet(vcl::TComponent* owner, TUserReportConnection& connection,
                               std::string system, std::vector<TReportColumn> columns,
                               std::string condition, std::string title, std::string name)
    : vcl::TForm(owner),
      connection_(connection),
      system_(std::move(system)),
      columns_(std::move(columns)),
      condition_(std::move(condition)),
      query_(std::make_unique<TReportQuery>(connection)) {
    SetName("FormBBtemplet");
    SetCaption("自定义报表模板");
    SetBounds(0, 0, 800, 560);
    SetPosition(vcl::poScreenCenter);
    BuildCommands();
    BuildMenu();

    LabelTitle = vcl::Place<vcl::TLabel>(this, this, "LabelTitle", 0, 52, 200, 24);
    LabelTitle->Font().SetSize(14);
    LabelTitle->Font().SetStyle(vcl::TFontStyles{vcl::fsBold, vcl::fsUnderline});
    THStringGridMB = vcl::Place<TTHStringGrid>(this, this, "THStringGridMB", 10, 84, 780, 460);
    THStringGridMB->SetFixedCols(0);
    THStringGridMB->SetFixedRows(1);
    THStringGridMB->SetDefaultRowHeight(24);
    THStringGridMB->Options().Exclude(vcl::goEditing);
    THStringGridMB->OnHeaderDblClick = [](vcl::TObject*, int, bool& allow) { allow = true; };

    THFilterZddbb = new TTHFilter(this);
    THFilterZddbb->SetName("THFilterZddbb");
    // Runs while the filter is being executed and only passes the text to the query; FilterClick
    // fills the grid once Execute has returned.
    THFilterZddbb->OnFilter = [this](vcl::TObject*, const std::string& filter) {
        SetFilter(filter);
    };
    BuildGridColumns();

    FormPrintZB = new TFormPrint(this);
    FormPrintZB->SetName("FormPrintZB");
    FormPrintZB->SetOrientation(vcl::poPortrait);
    FormPrintZB->RowsPerPage = RowsPerPage;
    // The text is the wording given to each item; the page number gets none.
    for (auto [type, text] : {std::pair{ptCompany, "单位:"}, std::pair{ptPrintMan, "打印人:"},
                              std::pair{ptPageNumber, ""}, std::pair{ptDate, "日期:"}}) {
        TOtherItem& item = FormPrintZB->OtherItems().Add();
        item.DataType = type;
        item.Text = text;
    }
    TOtherItem& heading = FormPrintZB->OtherItems().Add();
    heading.DataType = ptTitle;
    // The heading is tied to the label itself, so the label's caption can still be set further
    // down.
    heading.SetComponent(LabelTitle);
    FormPrintZB->SetGrid(THStringGridMB);
    ExpandPrint21 = new TExpandPrint2(this);
    ExpandPrint21->SetName("ExpandPrint21");
    ExpandPrint21->ASprint = FormPrintZB;

    LabelTitle->SetCaption(title);
    SetCaption(name);
    // Loading happens at every show, not once at construction. If it fails, the query is left
    // closed and the fill does nothing.
    OnShow = [this](vcl::TObject*) {
        DataLoad();
        FillReportGrid();
    };
    DoCreate();
    PlaceTitle();
}

// Defined here, where TReportQuery is a complete type, which a unique_ptr needs in order to delete
// it.
TFormBBtemplet::~TFormBBtemplet() = default;

void TFormBBtemplet::BuildCommands() {
    SpeedBar = NewSpeedBar(this, "SpeedBar", 44);
    SpeedBar->OnDblClick = [this](vcl::TObject*) {
        // The toggle changes the bar's thickness, from which the positions of the title and the
        // grid are worked out.
        ToggleToolBarSize(*SpeedBar);
        PlaceTitle();
    };
    // The actions read the members when clicked, not now, so they can name the print engine
    // although it is created after the bar.
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"预览", [this] { FormPrintZB->Preview(); }},
        {"打印", [this] { FormPrintZB->Print(); }},
        {"筛选", [this] { FilterClick(); }},
        {"恢复", [this] { RestoreClick(); }},
        {"帮助", [] { vcl::Application->HelpContext(HelpTopic); }},
        {"退出", [this] { Close(); }},
    };
    int n = 0;
    // The buttons are named by position, SpeedItem1 to SpeedItem6, so a new command in the middle
    // renames those after it.
    for (const auto& [caption, action] : commands)
        SpeedBar->AddButton("Report", "SpeedItem" + std::to_string(++n), caption,
                            [action](vcl::TObject*) { action(); });
    SpeedBar->ArrangeItems();
}

void TFormBBtemplet::BuildMenu() {
    auto* menu = new vcl::TMainMenu(this);
    menu->SetName("MainMenu1");
    auto add = [this](vcl::TMenuItem* parent, const char* name, const char* caption,
                      std::function<void()> action) {
        return vcl::NewMenuItem(this, parent, name, caption, std::move(action));
    };
    vcl::TMenuItem* file = add(menu->Items(), "File1", "文件(&F)", nullptr);
    // Here and in the print entry the setup comes first, and the output follows only if it returns
    // true. The tool-bar buttons go straight to the output.
    add(file, "NPreview", "预览打印(&R)", [this] {
        if (FormPrintZB->PrintSetup()) FormPrintZB->Preview();
    });
    add(file, "NPrint", "打印(&P)", [this] {
        if (FormPrintZB->PrintSetup()) FormPrintZB->Print();
    });
    add(file, "NExport", "数据输出(&O)", [this] { ExpandPrint21->Execute(); });
    add(file, "NLine1", "-", nullptr);
    add(file, "NExit", "退出(&X)", [this] { Close(); });
    vcl::TMenuItem* run = add(menu->Items(), "Run1", "执行(&R)", nullptr);
    vcl::TMenuItem* filter = add(run, "NFilter", "筛选(&F)", nullptr);
    // As their tool-bar twins, but the grid shows the change at the next 筛选 or 恢复.
    add(filter, "NFilterOptions", "筛选选项(&F)", [this] { THFilterZddbb->Execute(); });
    add(filter, "NRestore", "恢复(&U)", [this] { query_->SetFilter(""); });
    SetMenu(menu);
}

// Entry i stands for the same report column in the grid and in both lists of the filter, so all of
// them are filled in the order of columns_.
void TFormBBtemplet::BuildGridColumns() {
    BuildReportGrid(*THStringGridMB, columns_);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const TReportColumn& c = columns_[i];
        // Both lists are lengthened until index i exists; entries already there are reused and
        // overwritten.
        for (TGridCols* list : {&THFilterZddbb->GridCols(), &THFilterZddbb->GridItems()}) {
            while (list->Count() <= static_cast<int>(i)) list->Add();
            TGridCol* entry = list->Items(static_cast<int>(i));
            entry->SetAlignment(vcl::taRightJustify);
            entry->SetCaption(c.Caption);
            entry->SetColName(c.ColName);
        }
        // A column without a format of its own gets a default: the first one to the left, the rest
        // to the right.
        if (!c.HasFormat) {
            TGridCol* def = THStringGridMB->GridCols().Items(static_cast<int>(i));
            def->SetAlignment(i == 0 ? vcl::taLeftJustify : vcl::taRightJustify);
        }
    }
    // The filter gets its grid before it builds its columns. The method called next is the
    // filter's own, not this one.
    THFilterZddbb->StringGrid = THStringGridMB;
    THFilterZddbb->BuildGridColumns();
    // Hiding goes by name and comes after the loop that reaches the columns by index.
    for (const TReportColumn& c : columns_)
        if (c.Hidden) THStringGridMB->HideColumn(c.ColName);
}

// With a bar 44 thick the title stands at 52 and the grid at 84. In a client area 560 high the
// grid is 560 - 52 - 42 = 466 high and ends at 550, which leaves 10 below it. The lower bounds
// keep a very small window from giving negative sizes.
void TFormBBtemplet::PlaceTitle() {
    const int top = SpeedBar->Thickness() + 8;
    LabelTitle->SetLeft(std::max(0, (ClientWidth() - LabelTitle->Width()) / 2));
    LabelTitle->SetTop(top);
    THStringGridMB->SetBounds(10, top + 32, std::max(ClientWidth() - 20, 0),
                              std::max(ClientHeight() - top - 42, 0));
}

void TFormBBtemplet::Resize() {
    vcl::TForm::Resize();
    // A resize can come from the constructor's own SetBounds, before the label is made. The tool
    // bar is built ahead of the label, so the test covers it as well.
    if (LabelTitle) PlaceTitle();
}

// Leaves the query open when it succeeds and closed otherwise; FillReportGrid goes by that state.
// The old result is closed first, so a failed reload cannot leave it active.
void TFormBBtemplet::DataLoad() {
    query_->Close();
    std::vector<std::string> tables;
    try {
        tables = TReportDictionary(connection_).TableNames(system_);
    } catch (const base::Exception&) {
        // An unreadable dictionary names no table.
    }
    // After a failed dictionary read the list of tables is empty and the statement is still
    // attempted. An empty statement means there is nothing to run, and the user is told so.
    statement_ = BuildReportStatement(columns_, condition_, tables);
    if (statement_.empty()) {
        vcl::MessageDlg("数据源表中没有数据,不能形成查询数据.", vcl::mtError, {vcl::mbOK}, 0);
        return;
    }
    try {
        query_->SetStatement(statement_);
        query_->Open();
    } catch (const base::Exception&) {
        // Closed before the message is shown, so the fill that follows finds an inactive query and
        // skips it.
        query_->Close();
        vcl::MessageDlg("自定义报表数据出错。", vcl::mtError, {vcl::mbOK}, 0);
    }
}

void TFormBBtemplet::FillReportGrid() {
    // Without an open query the grid keeps what it already shows.
    if (!query_->Active()) return;
    // The namespace must be written out, because the method's own name hides the free function
    // that does the copying.
    common::FillReportGrid(*THStringGridMB, columns_, *query_);
}

void TFormBBtemplet::SetFilter(const std::string& filter) {
    query_->SetFilter(filter);
    // An empty text switches filtering off, so one call serves both to set a filter and to remove
    // it.
    query_->SetFiltered(!filter.empty());
}

// The grid is filled again after Execute whether or not OnFilter was called, so this also brings
// in a change made earlier from the menu.
void TFormBBtemplet::FilterClick() {
    THFilterZddbb->Execute();
    FillReportGrid();
}

void TFormBBtemplet::RestoreClick() {
    SetFilter("");
    FillReportGrid();
}

}  // namespace common
