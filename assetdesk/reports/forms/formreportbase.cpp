/*
 * Supplies the common frame of the report windows and the helpers they share. The constructor
 * builds commands, header, page margins, one of two kinds of grid, printing and the operation log,
 * in an order where later parts use earlier ones; derived forms then add columns and controls. In
 * a string grid report the derived refresh passes a fetch function to LoadGrid, which clears,
 * loads, reports failures and fills; in a data grid report SetGridRows swaps the data behind the
 * grid. Openers check rights and dates, look for an open window by name and bring it to the front.
 */
#include "assetdesk/reports/forms/formreportbase.h"

#include "assetdesk/cards/cardcontext.h"
#include "assetdesk/cards/cardlookups.h"
#include "assetdesk/cards/periodchecks.h"
#include "assetdesk/codes/assetpickers.h"
#include "assetdesk/register/formkpdisp.h"
#include "common/controls/menuitems.h"
#include "common/controls/toolbarsize.h"
#include "assetdesk/session/sessioncards.h"
#include "assetdesk/reports/forms/formfindywmxz.h"
#include "assetdesk/reports/rows/reportroutines.h"
#include "assetdesk/reports/rows/structurerows.h"
#include "assetdesk/session/functionrights.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "common/controls/thdbgrid.h"
#include "common/controls/thfilter.h"
#include "common/controls/thstringgrid.h"
#include "common/print/engine/formprint.h"
#include "common/print/exports/expandprint2.h"
#include "common/session/linkfailure.h"
#include "common/waitbox.h"
#include "platform/base/conversions.h"
#include "platform/base/strutils.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/comboedit.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/speedbar.h"
#include "platform/vcl/spin.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk {

namespace {

void Information(const std::string& text) {
    vcl::MessageDlg(text, vcl::mtInformation, {vcl::mbOK});
}

// The date check of the opener: 8 digits, else the message naming the date.
bool DateReady(const std::string& date, const char* what, const char* fix) {
    // Reports cut year and month out of these dates by position, so the length matters as much as
    // the digits: 2024013 has digits only but is refused for having 7 of them.
    if (date.size() == 8 && IsAllDigits(date)) return true;
    Information(std::string(what) + "\":" + date + "\"没有初始化,\r" + fix);
    return false;
}

}  // namespace

// Both the session's dates and the operator's right must pass before a form is made, since form
// constructors read the dates without checking them again. The caller gives the refusal text for
// the right; the texts for the dates are fixed here.
bool ReportOpenChecks(const std::string& right, const std::string& refusal, bool datesFirst) {
    const TAssetSession& s = Session();
    auto dates = [&s] {
        return DateReady(s.FszStartDate, "系统启用日期", "请更正启用日期后，再进行本项操作。") &&
               DateReady(s.GszBusinessDate, "系统业务日期", "请更正业务日期后，再进行本项操作。");
    };
    auto allowed = [&] {
        const int index = FunctionRightIndex(right);
        return HasAnyRight({index}, refusal);
    };
    // datesFirst changes just the order. The second check is not run once the first has failed, so
    // the operator is told of one obstacle at a time.
    return datesFirst ? dates() && allowed() : allowed() && dates();
}

// Turns query rows into a packet a client data set can take, as SetGridRows needs. Columns named
// in texts become string fields of 60, the others floating point, so a text column left out of
// texts is read through CellNumber.
data::DataPacket QueryRowsPacket(const TQueryRows& rows, const std::vector<std::string>& texts) {
    data::DataPacket p;
    // One flag per column, in column order. The same flag picks the field's type and later the
    // kind of each value, which keeps the two in step.
    std::vector<bool> text;
    for (const std::string& c : rows.columns) {
        bool isText = false;
        for (const std::string& t : texts) isText = isText || base::SameText(c, t);
        text.push_back(isText);
        if (isText)
            p.Fields.push_back({c, data::ftString, 60});
        else
            p.Fields.push_back({c, data::ftFloat});
    }
    for (std::size_t r = 0; r < rows.rows.size(); ++r) {
        data::PacketRow row;
        for (std::size_t c = 0; c < rows.columns.size(); ++c)
            row.Values.push_back(text[c] ? data::Variant(CellText(rows, r, c))
                                         : data::Variant(CellNumber(rows, r, c)));
        p.Rows.push_back(std::move(row));
    }
    return p;
}

// Refills a code list in place. The list is assigned after LoadCodeList has returned, so on a
// database error it keeps its former entries and the operator gets the failure text, as a warning
// or as an error. Exceptions of other kinds pass through to the caller.
void ReloadCodeList(std::vector<TCodeName>& list, const std::string& sql, const char* failure,
                    bool warning) {
    try {
        TSessionCards cards;
        list = LoadCodeList(cards.Database(), sql);
    } catch (const base::EDatabaseError&) {
        if (warning)
            vcl::MessageDlg(failure, vcl::mtWarning, {vcl::mbYes});
        else
            vcl::MessageDlg(failure, vcl::mtError, {vcl::mbOK});
    }
}

// Searches the main form's MDI children by component name, the one the constructor takes from
// setup.name. Returns null without a main form or a match. Closing a report frees it, so look the
// window up each time instead of keeping the pointer.
vcl::TCustomForm* FindReportWindow(const std::string& name) {
    vcl::TCustomForm* main = vcl::Application->MainForm();
    if (!main) return nullptr;
    for (int i = 0; i < main->MDIChildCount(); ++i)
        if (main->MDIChildren(i)->Name() == name) return main->MDIChildren(i);
    return nullptr;
}

void BringReport(vcl::TCustomForm& form) {
    form.Show();
    // Just a minimized window is restored to normal; a maximized one keeps its size.
    if (form.WindowState() == vcl::wsMinimized) form.SetWindowState(vcl::wsNormal);
    form.BringToFront();
}

// The order of the steps matters. BuildCommands makes the popup menu the grid takes, BuildHeader
// makes the panel that BuildPageFrame draws on and the controls the print items bind to, and
// FormPrint needs the grid. Either DBGrid or StringGrid is made, and the methods of this class
// test which one is there or are meant for one kind.
TFormReportBase::TFormReportBase(vcl::TComponent* owner, const TSetup& setup)
    : vcl::TForm(owner) {
    SetName(setup.name);
    SetCaption(setup.title);
    SetFormStyle(vcl::fsMDIChild);
    SetBounds(0, 0, 800, 540);
    SetHelpContext(setup.helpTopic);
    BuildCommands(setup);
    BuildHeader(setup);
    BuildPageFrame();
    if (setup.dataGrid) {
        DBGrid = new common::TTHDBGrid(this);
        DBGrid->SetName("THDBGridReport");
        DBGrid->SetParent(this);
        DBGrid->SetAlign(vcl::alClient);
        DBGrid->SetReadOnly(true);
        DBGrid->SetPopupMenu(PopupMenuGrid);
        DBGrid->OnHeaderDblClick = [](vcl::TObject*, int, bool& canLock) { canLock = true; };
        Filter = new common::TTHFilter(this);
        Filter->SetName("THFilterReport");
        Filter->DBGrid = DBGrid;
        Filter->OnFilter = [this](vcl::TObject*, const std::string& condition) {
            // Filtering is off while the condition is replaced and goes on again for a condition
            // with text, so clearing the condition brings back the full set of rows.
            Rows.SetFiltered(false);
            Rows.SetFilter(condition);
            Rows.SetFiltered(!condition.empty());
        };
        // Joins the source to the rows, but the grid itself gets the source in SetGridRows, once
        // there is data.
        source_.SetDataSet(&Rows);
    } else {
        StringGrid = new common::TTHStringGrid(this);
        StringGrid->SetName("THStringGridReport");
        StringGrid->SetParent(this);
        StringGrid->SetAlign(vcl::alClient);
        StringGrid->SetColCount(0);
        // The header and one blank row, the same state FillGrid returns to when there is nothing
        // to show.
        StringGrid->SetRowCount(2);
        StringGrid->SetFixedCols(0);
        StringGrid->SetFixedRows(1);
        StringGrid->SetReadOnly(true);
        StringGrid->SetOptions(vcl::TGridOptions{
            vcl::goFixedVertLine, vcl::goFixedHorzLine, vcl::goVertLine, vcl::goHorzLine,
            vcl::goRangeSelect, vcl::goRowSizing, vcl::goColSizing, vcl::goColMoving});
        StringGrid->SetPopupMenu(PopupMenuGrid);
        StringGrid->OnHeaderDblClick = [](vcl::TObject*, int, bool& canLock) { canLock = true; };
    }
    FormPrint = new common::TFormPrint(this);
    FormPrint->SetName("FormPrint");
    if (StringGrid)
        FormPrint->SetGrid(StringGrid);
    else
        FormPrint->SetGrid(DBGrid);
    FormPrint->SetOrientation(vcl::poPortrait);
    FormPrint->PrintRowCount = 41;
    FormPrint->GridTop = 125;
    FormPrint->ReportTitle = setup.title;
    common::TOtherItems& items = FormPrint->OtherItems();
    // What goes on the printed page besides the grid. The ptNormal entries follow header controls,
    // and those pointers are null in a report without a period or month box.
    const struct {
        common::TPDataType kind;
        std::string text;
        vcl::TComponent* bound;
    } printed[] = {{common::ptPrintMan, "打印人:" + Session().GOperator.Name, nullptr},
                   {common::ptCompany, "单位:" + Session().GszUnitName, nullptr},
                   {common::ptDate, "", nullptr},
                   {common::ptPageNumber, "", nullptr},
                   {common::ptTitle, setup.title, LabelTitle},
                   {common::ptNormal, "", SpinEditYear},
                   {common::ptNormal, "年", Labelyear},
                   {common::ptNormal, "", SpinEditmonth},
                   {common::ptNormal, "月", Labelmonth}};
    int left = 0;
    for (const auto& p : printed) {
        // Leaves out period parts whose control was not made; the other kinds are added with or
        // without a control.
        if (p.kind == common::ptNormal && !p.bound) continue;
        common::TOtherItem& item = items.Add();
        item.DataType = p.kind;
        item.Text = p.text;
        if (p.bound) item.SetComponent(p.bound);
        if (p.kind == common::ptNormal) {
            // left grows just for the period parts, so they stand in a row: the year at 300 and
            // 340, the month, if there is one, at 380 and 420.
            item.Left = 300 + left;
            item.Top = 90;
            left += 40;
        }
    }
    ExpandPrint21 = new common::TExpandPrint2(this);
    ExpandPrint21->SetName("ExpandPrint21");
    ExpandPrint21->ASprint = FormPrint;

    // Opens the log entry that OnClose ends, so the row number has to live as long as the form.
    // Without a log text of its own, a report is logged by its title.
    logRow_ = BeginOperationLog(setup.logText ? std::string(setup.logText)
                                              : std::string("查询") + setup.title + "。");
    OnResize = [this](vcl::TObject*) { ArrangePage(); };
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        EndOperationLog(logRow_);
        // Closing destroys the form, so a later opener finds no window of this name and builds a
        // new one with fresh session values.
        action = vcl::caFree;
    };
}

TFormReportBase::~TFormReportBase() {
    // The grid is owned by the form and is freed in the base class's destructor, after the members
    // source_ and Rows are gone. Detaching it here keeps it from reaching for a destroyed source.
    if (DBGrid) DBGrid->SetDataSource(nullptr);
}

// Toolbar, main menu and popup menu lead to the same handlers, and RefreshClick reaches the
// derived form's version when clicked. The one difference is printing: the menu asks for the print
// setup first, the toolbar buttons do not.
void TFormReportBase::BuildCommands(const TSetup& setup) {
    SpeedBarZZ = common::NewSpeedBar(this, "SpeedBarZZ", 44);
    auto button = [this](const char* section, const char* name, const char* caption,
                         std::function<void()> click) {
        return SpeedBarZZ->AddButton(section, name, caption,
                                     [click](vcl::TObject*) { click(); });
    };
    SpeedItemPreview = button("File", "SpeedItemPreview", "预览", [this] { PrintClick(true, false); });
    SpeedItemPrint = button("File", "SpeedItemPrint", "打印", [this] { PrintClick(false, false); });
    SpeedItemFind = button("Execute", "SpeedItemFind", "查找", [this] { FindClick(); });
    SpeedItemRefresh = button("Execute", "SpeedItemRefresh", "刷新", [this] { RefreshClick(); });
    // Copied into the handler because setup is a reference that may be gone by the time the button
    // is clicked.
    const int help = setup.helpTopic;
    SpeedItemHelp = button("Exit", "SpeedItemHelp", "帮助", [help] { vcl::Application->HelpContext(help); });
    SpeedItemExit = button("Exit", "SpeedItemExit", "退出", [this] { Close(); });
    // Nothing to search yet; FillGrid enables it when rows arrive and disables it when the grid is
    // emptied.
    SpeedItemFind->SetEnabled(false);
    SpeedBarZZ->ArrangeItems();

    auto* menu = new vcl::TMainMenu(this);
    menu->SetName("MainMenuZjfp");
    vcl::TMenuItem* file = common::AddMenuItem(this, menu->Items(), "NFile", "文件(&F)", "", nullptr);
    NFile_preview = common::AddMenuItem(this, file, "NFile_preview", " 打印预览(&R)", "Ctrl+R",
                                [this](vcl::TObject*) { PrintClick(true, true); });
    NFile_print = common::AddMenuItem(this, file, "NFile_print", " 打印(&P)", "Ctrl+P",
                              [this](vcl::TObject*) { PrintClick(false, true); });
    common::AddMenuItem(this, file, "N1", "-", "", nullptr);
    N3 = common::AddMenuItem(this, file, "N3", "扩展打印输出", "",
                     [this](vcl::TObject*) { ExpandPrint21->Execute(); });
    common::AddMenuItem(this, file, "N2", "-", "", nullptr);
    // Takes the button itself in place of a handler, so SpeedItemExit has to be made before the
    // menu.
    NFile_Exit = common::AddMenuItem(this, file, "NFile_Exit", " 退出(&X)", "Ctrl+X", SpeedItemExit);
    NExec = common::AddMenuItem(this, menu->Items(), "NExec", "执行(&R)", "", nullptr);
    NExec_Find = common::AddMenuItem(this, NExec, "NExec_Find", " 查找(&L)", "Ctrl+L",
                             [this](vcl::TObject*) { FindClick(); });
    NExec_Refresh = common::AddMenuItem(this, NExec, "NExec_Refresh", " 刷新(&R)", "F5",
                                [this](vcl::TObject*) { RefreshClick(); });
    SetMenu(menu);

    // Has to exist before the constructor makes the grid, which takes it as its popup menu.
    PopupMenuGrid = new vcl::TPopupMenu(this);
    PopupMenuGrid->SetName("PopupMenuGrid");
    NPop_Find = common::AddMenuItem(this, PopupMenuGrid->Items(), "NPop_Find", "  查找（&S）", "",
                            [this](vcl::TObject*) { FindClick(); });
    NPop_Refresh = common::AddMenuItem(this, PopupMenuGrid->Items(), "NPop_Refresh", "  刷新（&R）", "",
                               [this](vcl::TObject*) { RefreshClick(); });
}

void TFormReportBase::BuildHeader(const TSetup& setup) {
    PanelTop = new vcl::TPanel(this);
    PanelTop->SetName("PanelTop");
    PanelTop->SetParent(this);
    PanelTop->SetAlign(vcl::alTop);
    PanelTop->SetHeight(76);
    PanelTop->SetCaption("");
    PanelTop->SetColor(vcl::clWhite);
    LabelTitle = new vcl::TLabel(this);
    LabelTitle->SetName("LabelTitle");
    LabelTitle->SetParent(PanelTop);
    LabelTitle->SetCaption(setup.title);
    LabelTitle->Font().SetHeight(-22);
    LabelTitle->Font().SetStyle({vcl::fsBold});
    LabelTitle->SetAutoSize(true);
    LabelTitle->SetTop(6);
    auto spin = [this](const char* name, int left, int width, int maxLength, int lo, int hi) {
        auto* e = new vcl::TSpinEdit(this);
        e->SetName(name);
        e->SetParent(PanelTop);
        e->SetBounds(left, 44, width, 24);
        e->SetMaxLength(maxLength);
        e->SetMinValue(lo);
        e->SetMaxValue(hi);
        return e;
    };
    // A report without a period keeps null year and month boxes. The month box is made just within
    // a period, so a report with a month box also has a year box.
    if (!setup.period) return;
    SpinEditYear = spin("SpinEditYear", 16, 64, 4, 0, 3000);
    Labelyear = AddHeaderLabel("Labelyear", "年", 84, 20);
    if (setup.month) {
        SpinEditmonth = spin("SpinEditmonth", 106, 48, 2, 1, 12);
        Labelmonth = AddHeaderLabel("Labelmonth", "月", 158, 20);
    }
}

vcl::TLabel* TFormReportBase::AddHeaderLabel(const char* name, const char* caption, int left,
                                            int width) {
    auto* l = new vcl::TLabel(this);
    l->SetName(name);
    l->SetParent(PanelTop);
    l->SetCaption(caption);
    l->SetBounds(left, 48, width, 18);
    return l;
}

namespace {

// A binder ring on the page's margin: the punched hole and the wire's loop around it.
void DrawRing(vcl::TImage& image) {
    // Drawn on a bitmap of the image's own size and then handed over as a whole. At 24 by 32 the
    // hole spans 8 to 16 across and 12 to 20 down, and the loop 2 to 22 and 2 to 30.
    vcl::TBitmap ring(image.Width(), image.Height());
    vcl::TCanvas& c = ring.Canvas();
    c.Brush().SetColor(vcl::clWhite);
    c.FillRect({0, 0, image.Width(), image.Height()});
    const int w = image.Width(), h = image.Height();
    c.Brush().SetColor(vcl::clGray);
    c.Pen().SetColor(vcl::clGray);
    c.Ellipse(w / 2 - 4, h / 2 - 4, w / 2 + 4, h / 2 + 4);
    // With the brush left solid, the loop's ellipse would be filled and cover the hole just drawn.
    c.Brush().SetStyle(vcl::bsClear);
    c.Pen().SetColor(vcl::clBlack);
    c.Pen().SetWidth(3);
    c.Ellipse(2, 2, w - 2, h - 2);
    image.Picture().SetGraphic(&ring);
}

}  // namespace

// Makes the white margins with their lines and rings around the grid. It needs PanelTop from
// BuildHeader. The rings, the title's line and the line under the header get their places in
// ArrangePage, when the form is resized.
void TFormReportBase::BuildPageFrame() {
    auto panel = [this](const char* name, vcl::TAlign align, int width) {
        auto* p = new vcl::TPanel(this);
        p->SetName(name);
        p->SetParent(this);
        p->SetAlign(align);
        p->SetWidth(width);
        p->SetCaption("");
        p->SetBevelOuter(vcl::bvNone);
        p->SetColor(vcl::clWhite);
        return p;
    };
    PanelLeft = panel("PanelLeft", vcl::alLeft, 40);
    PanelRight = panel("PanelRight", vcl::alRight, 16);
    auto bevel = [this](const char* name, vcl::TWinControl* parent, vcl::TBevelShape shape) {
        auto* b = new vcl::TBevel(this);
        b->SetName(name);
        b->SetParent(parent);
        b->SetShape(shape);
        return b;
    };
    BevelLeft = bevel("BevelLeft", PanelLeft, vcl::bsRightLine);
    // Sits on the inner edge of the 40 wide margin, from 36 to 40. The top and bottom anchors
    // stretch it with the panel.
    BevelLeft->SetBounds(PanelLeft->Width() - 4, 0, 4, PanelLeft->Height());
    BevelLeft->SetAnchors({vcl::akLeft, vcl::akTop, vcl::akBottom});
    BevelRight = bevel("BevelRight", PanelRight, vcl::bsLeftLine);
    BevelRight->SetBounds(0, 0, 4, PanelRight->Height());
    BevelRight->SetAnchors({vcl::akLeft, vcl::akTop, vcl::akBottom});
    BevelTop = bevel("BevelTop", PanelTop, vcl::bsBottomLine);
    THBevelTitle = bevel("THBevelTitle", PanelTop, vcl::bsBottomLine);
    auto ring = [this](const char* name) {
        auto* image = new vcl::TImage(this);
        image->SetName(name);
        image->SetParent(PanelLeft);
        image->SetBounds(6, 0, 24, 32);
        DrawRing(*image);
        return image;
    };
    ImageM2 = ring("ImageM2");
    ImageM3 = ring("ImageM3");
    ImageM4 = ring("ImageM4");
}

// Places what depends on the window's size: the rings on the left margin, the line under the
// header, and the centred title with its own line. It runs at each resize.
void TFormReportBase::ArrangePage() {
    ImageM4->SetTop(PanelLeft->Height() - 45);
    ImageM3->SetTop(PanelLeft->Height() - 100);
    // Taken from the lowest ring, which must be placed first. With a margin 400 high that ring is
    // at 355, so step is (355 - 64) / 7 * 2 = 41 * 2 = 82 in whole numbers. The upper ring goes to
    // 82 and the middle one to 355 - 32 - 82 = 241, leaving the same gap above the lowest.
    const int step = (ImageM4->Top() - 2 * ImageM4->Height()) / 7 * 2;
    ImageM2->SetTop(step);
    ImageM3->SetTop(ImageM4->Top() - ImageM3->Height() - step);
    BevelTop->SetBounds(BevelLeft->Left(), PanelTop->Height() - 4,
                        PanelRight->Left() + PanelRight->Width() - BevelLeft->Left(), 4);
    // The title sizes itself to its text, so its width is read here and its line is then laid out
    // from the new position.
    LabelTitle->SetLeft((PanelTop->Width() - LabelTitle->Width()) / 2 + PanelTop->Left());
    THBevelTitle->SetBounds(LabelTitle->Left(), LabelTitle->Top() + LabelTitle->Height(),
                            LabelTitle->Width(), 4);
}

// Appends a column to the string grid; columns_ counts those defined so far, so the order of the
// calls is the order on screen. Money columns get two decimals, are right-aligned whatever
// alignment is passed, and show a zero as blank. The name is what FillGrid and CurrentCell look
// the column up by.
void TFormReportBase::AddColumn(const char* name, const char* caption, int width, bool money,
                                vcl::TAlignment alignment) {
    // The grid is made with a few default columns: they become the report's first ones.
    const int c = columns_++;
    if (c >= StringGrid->ColCount()) StringGrid->SetColCount(c + 1);
    common::TGridCol* col = StringGrid->GridCols().Items(c);
    col->SetColName(name);
    col->SetCaption(caption);
    StringGrid->SetColWidths(c, width);
    if (money) {
        col->SetDataTypePro(common::dpCurrency);
        col->SetDataWidth(20);
        col->SetDataDec(2);
        col->SetAlignment(vcl::taRightJustify);
        col->SetShowZero(false);
    } else {
        col->SetDataTypePro(common::dpString);
        col->SetAlignment(alignment);
    }
}

// Cuts the grid back to its first columns. Setting columns_ as well makes the next AddColumn
// continue right after them: after KeepColumns(2) it defines index 2.
void TFormReportBase::KeepColumns(int count) {
    columns_ = count;
    StringGrid->SetColCount(count);
}

void TFormReportBase::AddShareColumn(const char* name, const char* caption, int width) {
    AddColumn(name, caption, width, true);
    // AddColumn has already moved columns_ on, so the new column is one below it. It stays a money
    // column but with three decimals instead of two.
    StringGrid->GridCols().Items(columns_ - 1)->SetDataDec(3);
}

void TFormReportBase::AddFilterColumn(const char* name, const char* caption, int width,
                                      bool money, int decimals) {
    // The filter holds the column twice, in GridCols and in GridItems, and both get the same
    // settings so that they cannot drift apart. Filter exists in data grid reports only.
    for (common::TGridCol* col : {Filter->GridCols().Add(), Filter->GridItems().Add()}) {
        col->SetColName(name);
        col->SetCaption(caption);
        col->SetWidth(width);
        if (money) {
            col->SetDataTypePro(common::dpCurrency);
            col->SetDataWidth(20);
            col->SetDataDec(decimals);
            col->SetAlignment(vcl::taRightJustify);
            col->SetShowZero(false);
        } else {
            col->SetDataTypePro(common::dpString);
            col->SetAlignment(vcl::taLeftJustify);
        }
    }
}

// Adds a labelled code box whose button opens the code picker with the present text and takes over
// what it returns. Label and box are also put on the print-out, which needs FormPrint, so call
// this after the base constructor has finished.
vcl::TComboEdit* TFormReportBase::AddHeaderCodeEdit(const char* name, const char* caption,
                                                   int left, char kind) {
    auto* l = new vcl::TLabel(this);
    l->SetParent(PanelTop);
    l->SetCaption(caption);
    l->SetBounds(left, 48, 70, 18);
    auto* e = new vcl::TComboEdit(this);
    e->SetName(name);
    e->SetParent(PanelTop);
    e->SetBounds(left + 70, 44, 150, 24);
    // e and kind are captured by value, since these locals are gone when the button is clicked.
    e->OnButtonClick = [e, kind](vcl::TObject*) { e->SetText(SelectAssetCode(kind, e->Text(), false)); };
    FormPrint->OtherItems().Add().SetComponent(l);
    FormPrint->OtherItems().Add().SetComponent(e);
    return e;
}

// Runs one refresh of a string grid report and returns true only if rows are shown. The fetch may
// stop with EReportStop and a text for the operator; database and conversion errors get fixed
// texts, and a lost connection is thrown on. An empty result counts as no data and returns false.
bool TFormReportBase::LoadGrid(const std::function<TReportRows()>& fetch) {
    vcl::Screen->SetCursor(vcl::crHourGlass);
    // Takes down the wait box and the hourglass on each way out, the rethrow of a link failure
    // included.
    struct TRestore {
        ~TRestore() {
            common::HideWaitBox();
            vcl::Screen->SetCursor(vcl::crDefault);
        }
    } restore;
    // Empties the grid before reading, so a failed refresh cannot leave figures of the former
    // period under a newly chosen one.
    FillGrid(TReportRows{});
    common::ShowWaitBox(3, "正在从数据库读取数据，请稍后！");
    TReportRows rows;
    try {
        rows = fetch();
    } catch (const EReportStop& stop) {
        // Done before the message, here and in the other handlers, so the wait box does not stay
        // up while the dialog waits for an answer. The guard hides it later anyway.
        common::HideWaitBox();
        vcl::MessageDlg(stop.what(), stop.error ? vcl::mtError : vcl::mtInformation, {vcl::mbOK});
        return false;
    } catch (const EOpeningUnreadable&) {
        common::HideWaitBox();
        vcl::MessageDlg(NoDatabaseText, vcl::mtWarning, {vcl::mbYes});
        vcl::MessageDlg("选择期间内没有数据。", vcl::mtInformation, {vcl::mbOK});
        return false;
    } catch (const base::EDatabaseError& failure) {
        common::HideWaitBox();
        // A server that went away is told by the main window as such.
        if (common::IsLinkFailure(failure)) throw;
        vcl::MessageDlg("后台数据库出错！", vcl::mtError, {vcl::mbOK});
        return false;
    } catch (const base::EConvertError&) {
        // A stored value that should be a number and is not: nothing is shown as if it were 0.
        common::HideWaitBox();
        vcl::MessageDlg("数据库表中存在非法数据。", vcl::mtError, {vcl::mbOK});
        return false;
    }
    common::HideWaitBox();
    if (rows.Empty()) {
        vcl::MessageDlg("选择期间内没有数据。", vcl::mtInformation, {vcl::mbOK});
        return false;
    }
    common::ShowWaitBox(3, "正在装入数据，请稍候...");
    FillGrid(rows);
    return true;
}

vcl::TCheckBox* TFormReportBase::AddHeaderCheckBox(const char* name, const char* caption,
                                                   int left) {
    auto* box = new vcl::TCheckBox(this);
    box->SetName(name);
    box->SetParent(PanelTop);
    box->SetCaption(caption);
    box->SetBounds(left, 46, 140, 20);
    // Starts ticked. Unlike the code box, it is not added to the print-out.
    box->SetChecked(true);
    return box;
}

vcl::TSpeedItem* TFormReportBase::AddCommand(const char* name, const char* caption,
                                             std::function<void()> click) {
    vcl::TSpeedItem* item = SpeedBarZZ->AddButton("Execute", name, caption,
                                                  [click](vcl::TObject*) { click(); });
    // The constructor has already arranged the bar, so it is laid out again to give the new button
    // its place.
    SpeedBarZZ->ArrangeItems();
    return item;
}

void TFormReportBase::HideInAdministrative(const std::vector<std::string>& columns) {
    // Columns are hidden just when the accounting kind, without blanks, is 0; otherwise the call
    // does nothing. The names must match columns already added.
    if (std::string(base::Trim(Session().FszAccountingKind)) != "0") return;
    for (const std::string& c : columns) {
        if (StringGrid) StringGrid->HideColumn(c);
        if (DBGrid) DBGrid->HideColumn(c);
    }
}

void TFormReportBase::FillGrid(const TReportRows& rows) {
    // Shrinks to the header and one row and blanks that row, so old rows are gone even when there
    // are no new ones.
    StringGrid->SetRowCount(2);
    for (int c = 0; c < StringGrid->ColCount(); ++c) StringGrid->SetCells(c, 1, "");
    if (rows.Empty()) {
        SpeedItemFind->SetEnabled(false);
        return;
    }
    StringGrid->SetRowCount(static_cast<int>(rows.Count()) + 1);
    std::vector<int> at;
    // Finds the grid column of each result column by name, since the operator can drag columns and
    // a result may come in another order. A result column the grid lacks gives a negative index
    // and is skipped.
    for (const std::string& name : rows.columns) at.push_back(StringGrid->ColumnIndexByName(name));
    for (std::size_t r = 0; r < rows.Count(); ++r)
        for (std::size_t c = 0; c < at.size(); ++c)
            if (at[c] >= 0) StringGrid->SetCells(at[c], static_cast<int>(r) + 1, rows.cells[r][c]);
    SpeedItemFind->SetEnabled(true);
}

// Reads the trimmed text of a column in the current row, from whichever grid the report has. The
// answer is empty for an unknown column, for the header row and for a data set that is closed or
// without rows, so callers test for empty and need no checks of their own.
std::string TFormReportBase::CurrentCell(const std::string& column) const {
    if (StringGrid) {
        const int c = StringGrid->ColumnIndexByName(column);
        if (c < 0 || StringGrid->Row() < 1) return {};
        return std::string(base::Trim(StringGrid->Cells(c, StringGrid->Row())));
    }
    if (!Rows.Active() || Rows.IsEmpty()) return {};
    const data::TField* field = Rows.FindField(column);
    return field ? std::string(base::Trim(field->AsString())) : std::string();
}

// Opens the card of the asset in the current row. Nothing happens without a code. The code is
// looked up first because the rows date from the last refresh and the card may have been removed
// since.
void TFormReportBase::ShowCardOfRow(const std::string& codeColumn) {
    const std::string code = CurrentCell(codeColumn);
    if (code.empty()) return;
    TSessionCards cards;
    if (!TCardLookups(cards.Context()).AssetCodeExists(code)) {
        Information("固定资产代码:" + code + " 不存在");
        return;
    }
    ShowCard(code, "", nullptr);
}

std::string TFormReportBase::HeaderYear() const {
    return std::string(base::Trim(SpinEditYear->Text()));
}

std::string TFormReportBase::HeaderMonth() const {
    if (!SpinEditmonth) return {};
    std::string m(base::Trim(SpinEditmonth->Text()));
    // Pads a single digit, so 3 becomes 03 and 12 stays, as in the month part of the session's
    // dates. A blank box or a report without one gives an empty text.
    return m.size() == 1 ? "0" + m : m;
}

// Checks the header's period against the rules for cards: the year alone without a month box,
// otherwise both together. Text that is not a number is passed on as 0. It reads the year box, so
// the report must have a period.
bool TFormReportBase::CheckHeaderPeriod() const {
    TSessionCards cards;
    const int year = base::StrToIntDef(HeaderYear(), 0);
    if (!SpinEditmonth) return CheckYearInBusinessRange(cards.Context(), year);
    return CheckYearMonth(cards.Context(), year, base::StrToIntDef(HeaderMonth(), 0));
}

// Replaces the rows of a data grid report. The grid is detached while the set is closed and
// refilled, and attached again at the end. The old filter is dropped before the new data goes in,
// or it would go on hiding rows of the new result.
void TFormReportBase::SetGridRows(const data::DataPacket& packet) {
    DBGrid->SetDataSource(nullptr);
    Rows.Close();
    Rows.SetFilter("");
    Rows.SetFiltered(false);
    Rows.SetData(packet);
    DBGrid->SetDataSource(&source_);
}

void TFormReportBase::FindClick() {
    // Searching works on the string grid only, and only when findMode_ is set; otherwise the
    // command does nothing.
    if (!StringGrid || findMode_.empty()) return;
    FindReportRow(findMode_, *StringGrid);
}

void TFormReportBase::PrintClick(bool preview, bool setup) {
    // Leaving the setup dialog without agreeing ends it here, before the button is disabled.
    if (setup && !FormPrint->PrintSetup()) return;
    SpeedItemPrint->SetEnabled(false);
    // Enables the button again on the way out, even when printing throws; until then a second
    // click cannot start another print.
    struct TEnable {
        vcl::TSpeedItem* item;
        ~TEnable() { item->SetEnabled(true); }
    } enable{SpeedItemPrint};
    if (preview)
        FormPrint->Preview();
    else
        FormPrint->Print();
}

}  // namespace assetdesk
