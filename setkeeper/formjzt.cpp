/*
 * Leads the user through eight pages of settings and then creates a new account set with
 * CreateAccountSet. The constructor builds all pages at once; NextClick checks the page being left
 * and ShowStep switches to the next. Most answers stay in their controls until Answers collects
 * them, but the periods and the two code schemes are held in members that the controls edit.
 * FinishClick shows a separate progress page while the creation runs, and returns to the last step
 * if it fails.
 */
#include "setkeeper/formjzt.h"

#include <filesystem>

#include "platform/base/datetime.h"
#include "platform/base/strutils.h"
#include "platform/bde/session.h"
#include "platform/bde/sqltext.h"
#include "platform/vcl/firstfield.h"
#include "platform/vcl/place.h"
#include "setkeeper/accountsets/codelevels.h"
#include "setkeeper/accountsets/industries.h"
#include "setkeeper/loginvalues.h"
#include "setkeeper/messages.h"

namespace setkeeper {

namespace {

// The captions serve both as the step labels on the left and as the page names of the notebook, so
// their order is the order of the steps.
const char* const StepCaptions[8] = {"1. 账套类别", "2. 账套信息", "3. 预置科目",   "4. 本位币",
                                     "5. 会计期间", "6. 编码分级", "7. 选择数据库", "8. 建账"};

// The progress page's line for a creation step.
const char* CreationStepText(CreationStep step) {
    // Several steps share one line of text, so the label can stay the same from one step to the
    // next. Steps without a case of their own get the general line about initial settings.
    switch (step) {
        case CreationStep::Database:
            return "正在准备设备,创建数据库 ...";
        case CreationStep::Tables:
        case CreationStep::Registration:
            return "正在创建数据表 ...";
        case CreationStep::Procedures:
            return "正在创建存储过程 ...";
        case CreationStep::PresetAccounts:
        case CreationStep::PresetData:
        case CreationStep::DemoData:
            return "正在预置数据 ...";
        default:
            return "初始化账套设置 ...";
    }
}

// Writes the form used in the period grid. With the year first and fixed widths, comparing two
// such texts gives the same result as comparing the dates, which CheckPeriods relies on.
std::string Ymd(base::TDateTime date) {
    return base::FormatDateTime("yyyy-mm-dd", date);
}

}  // namespace

TFormJZT::TFormJZT(vcl::TComponent* owner, const TNewSetValues& options, std::string presetFolder)
    : vcl::TForm(owner), options_(options), presetFolder_(std::move(presetFolder)) {
    SetName("FormJZT");
    SetCaption("建账引导");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 640, 440);

    auto* steps = vcl::Place<vcl::TPanel>(this, this, "PanelSteps", 0, 0, 140, 360);
    for (int i = 0; i < 8; ++i) {
        std::string name = "LabelStep" + std::to_string(i + 1);
        LabelSteps[i] = vcl::Place<vcl::TLabel>(this, steps, name.c_str(), 12, 20 + i * 36, 120, 18,
                                                StepCaptions[i]);
    }
    Notebook = vcl::Place<vcl::TNotebook>(this, this, "Notebook", 148, 8, 480, 350);
    for (const char* page : StepCaptions) Notebook->Pages().Add(page);
    // The pages are used by index: 0 to 7 the steps, 8 the creation under way.
    auto page = [this](int i) { return Notebook->Page(i); };

    RadioGroupKind = vcl::Place<vcl::TRadioGroup>(this, page(0), "RadioGroupKind", 16, 16, 440, 90,
                                                  " 账套类别 ");
    RadioGroupKind->Items().Add("基础核算账套");
    RadioGroupKind->Items().Add("汇总账套(集团/汇总版)");
    RadioGroupKind->SetItemIndex(0);
    CheckBoxDemo = vcl::Place<vcl::TCheckBox>(this, page(0), "CheckBoxDemo", 16, 120, 200, 20,
                                              "演示账套(演示数据)");
    // Demo data goes only with a basic set. The box is cleared as well as hidden, because
    // NextClick, BackClick and Answers read its check mark without looking at its visibility.
    RadioGroupKind->OnClick = [this](vcl::TObject*) {
        bool basic = RadioGroupKind->ItemIndex() == 0;
        CheckBoxDemo->SetVisible(basic);
        if (!basic) CheckBoxDemo->SetChecked(false);
    };

    // Places one labelled edit on the second page. The label's name comes from the edit's by
    // dropping the first four characters, so EditNumber gives LabelNumber; a name passed here must
    // therefore begin with Edit.
    auto field = [this, &page](int row, const char* label, const char* name, int maxLength) {
        std::string labelName = std::string("Label") + (name + 4);
        vcl::Place<vcl::TLabel>(this, page(1), labelName.c_str(), 16, 24 + row * 40, 100, 16,
                                label);
        auto* edit = vcl::Place<vcl::TEdit>(this, page(1), name, 130, 20 + row * 40, 240, 22);
        edit->SetMaxLength(maxLength);
        return edit;
    };
    EditNumber = field(0, "帐套号", "EditNumber", 12);
    EditName = field(1, "帐套名称", "EditName", 50);
    EditUnitCode = field(2, "单位代码", "EditUnitCode", 12);
    EditUnitName = field(3, "单位名称(简)", "EditUnitName", 50);
    EditSupervisor = field(4, "财务主管", "EditSupervisor", 20);
    // Setting the key to 0 swallows the character. Backspace arrives as a character too and has to
    // be let through, or typing could not be corrected.
    EditNumber->OnKeyPress = [](vcl::TObject*, char& key) {
        if (key != '\b' && (key < '0' || key > '9')) key = 0;
    };

    vcl::Place<vcl::TLabel>(this, page(2), "LabelIndustry", 16, 24, 100, 16, "所属行业");
    ComboBoxIndustry =
        vcl::Place<vcl::TComboBox>(this, page(2), "ComboBoxIndustry", 130, 20, 240, 22);
    for (std::string_view industry : Industries)
        ComboBoxIndustry->Items().Add(std::string(industry));
    ComboBoxIndustry->SetItemIndex(0);
    CheckBoxPresetAccounts = vcl::Place<vcl::TCheckBox>(this, page(2), "CheckBoxPresetAccounts",
                                                        130, 60, 120, 20, "预置科目");
    CheckBoxPresetAccounts->SetChecked(true);
    // An industry without a number has no preset accounts to offer. The box is only disabled and
    // keeps its check mark, so whoever reads it must test Enabled as well as Checked.
    ComboBoxIndustry->OnChange = [this](vcl::TObject*) {
        CheckBoxPresetAccounts->SetEnabled(IndustryNumber(ComboBoxIndustry->Text()) > 0);
    };

    // Works like the helper for the second page, but also puts a default text into the edit.
    auto currency = [this, &page](int row, const char* label, const char* name, const char* text,
                                  int maxLength) {
        std::string labelName = std::string("Label") + (name + 4);
        vcl::Place<vcl::TLabel>(this, page(3), labelName.c_str(), 16, 24 + row * 40, 60, 16, label);
        auto* edit = vcl::Place<vcl::TEdit>(this, page(3), name, 90, 20 + row * 40, 160, 22, text);
        edit->SetMaxLength(maxLength);
        return edit;
    };
    EditCurrencyCode = currency(0, "代码", "EditCurrencyCode", "RMB", 4);
    EditCurrencyName = currency(1, "币名", "EditCurrencyName", "人民币", 8);
    EditCurrencySymbol = currency(2, "币符", "EditCurrencySymbol", "RMB", 4);
    EditCurrencyUnit = currency(3, "单位", "EditCurrencyUnit", "元", 8);
    EditDecimals = currency(4, "精度", "EditDecimals", "2", 2);

    RadioButton12 =
        vcl::Place<vcl::TRadioButton>(this, page(4), "RadioButton12", 16, 12, 100, 20, "12个期间");
    RadioButton13 =
        vcl::Place<vcl::TRadioButton>(this, page(4), "RadioButton13", 130, 12, 100, 20, "13个期间");
    RadioButton12->SetChecked(true);
    vcl::Place<vcl::TLabel>(this, page(4), "LabelStart", 16, 44, 110, 16, "会计年度起始日期");
    DateTimePickerStart =
        vcl::Place<vcl::TDateTimePicker>(this, page(4), "DateTimePickerStart", 130, 40, 120, 22);
    int year = std::stoi(base::FormatDateTime("yyyy", base::Now()));
    DateTimePickerStart->SetDate(base::EncodeDate(year, 1, 1));
    vcl::Place<vcl::TLabel>(this, page(4), "LabelFirstYear", 264, 44, 90, 16, "启用会计年度");
    SpinEditFirstYear =
        vcl::Place<vcl::TSpinEdit>(this, page(4), "SpinEditFirstYear", 360, 40, 70, 22);
    // This wide range holds until the start date is changed; from then on the handler of the date
    // picker narrows it.
    SpinEditFirstYear->SetMinValue(1900);
    SpinEditFirstYear->SetMaxValue(2099);
    SpinEditFirstYear->SetValue(year);
    vcl::Place<vcl::TLabel>(this, page(4), "LabelFirstPeriod", 264, 76, 90, 16, "启用会计期间");
    SpinEditFirstPeriod =
        vcl::Place<vcl::TSpinEdit>(this, page(4), "SpinEditFirstPeriod", 360, 72, 70, 22);
    SpinEditFirstPeriod->SetMinValue(1);
    SpinEditFirstPeriod->SetMaxValue(12);
    SpinEditFirstPeriod->SetValue(1);
    GridPeriods = vcl::Place<vcl::TStringGrid>(this, page(4), "GridPeriods", 16, 104, 440, 236);
    GridPeriods->SetColCount(3);
    GridPeriods->SetFixedCols(0);
    GridPeriods->SetCells(0, 0, "会计期间");
    GridPeriods->SetCells(1, 0, "起始日期");
    GridPeriods->SetCells(2, 0, "结束日期");
    for (int c = 0; c < 3; ++c) GridPeriods->SetColWidths(c, 130);
    GridPeriods->SetOptions(GridPeriods->Options() + vcl::TGridOptions{vcl::goEditing});
    // Only the end dates are typed; the grid takes digits, "/", "-", backspace and Enter.
    GridPeriods->OnSelectCell = [this](vcl::TObject*, int col, int row, bool& canSelect) {
        if (GridPeriods->Col() == 2 && (col != 2 || row != GridPeriods->Row()))
            EndDateEdited(GridPeriods->Row());
        vcl::TGridOptions options = GridPeriods->Options();
        col == 2 ? options.Include(vcl::goEditing) : options.Exclude(vcl::goEditing);
        GridPeriods->SetOptions(options);
        canSelect = true;
    };
    GridPeriods->OnKeyPress = [this](vcl::TObject*, char& key) {
        if (key == '\r') {
            if (GridPeriods->Col() == 2) EndDateEdited(GridPeriods->Row());
            return;
        }
        if (key != '\b' && key != '/' && key != '-' && (key < '0' || key > '9')) key = 0;
    };
    // A new period count or start date builds the whole table again, and end dates typed before
    // are lost.
    auto rebuild = [this](vcl::TObject*) { BuildPeriods(); };
    RadioButton12->OnClick = rebuild;
    RadioButton13->OnClick = rebuild;
    // The first fiscal year may be the year of the start date or the one after it: a start in July
    // 2004 allows 2004 and 2005, with 2004 selected.
    DateTimePickerStart->OnChange = [this](vcl::TObject*) {
        int startYear = std::stoi(base::FormatDateTime("yyyy", DateTimePickerStart->Date()));
        SpinEditFirstYear->SetMinValue(startYear);
        SpinEditFirstYear->SetMaxValue(startYear + 1);
        SpinEditFirstYear->SetValue(startYear);
        BuildPeriods();
    };

    for (int i = 0; i < 8; ++i) {
        // The eight levels stand in two rows of four, so index 5, the sixth level, has its edit at
        // left 126, top 104.
        std::string name = "SpinEditLevel" + std::to_string(i + 1);
        std::string label = "LabelLevel" + std::to_string(i + 1);
        static const char* const levelNames[8] = {"第一级", "第二级", "第三级", "第四级",
                                                  "第五级", "第六级", "第七级", "第八级"};
        vcl::Place<vcl::TLabel>(this, page(5), label.c_str(), 16 + (i % 4) * 110, 24 + (i / 4) * 60,
                                60, 16, levelNames[i]);
        SpinEditLevels[i] = vcl::Place<vcl::TSpinEdit>(
            this, page(5), name.c_str(), 16 + (i % 4) * 110, 44 + (i / 4) * 60, 60, 22);
        // The change goes through the scheme text: it is parsed, one level is set under the rules
        // of the current code kind, and the result is written back. ShowLevels then refreshes all
        // eight edits, since their limits are worked out from the whole scheme. The index is
        // captured by value because the loop variable is gone when the handler runs.
        SpinEditLevels[i]->OnChange = [this, i](vcl::TObject*) {
            CodeLevels levels = ParseCodeScheme(Scheme());
            SetCodeLevel(levels, i, SpinEditLevels[i]->Value(), SchemeKind());
            Scheme() = CodeSchemeText(levels);
            ShowLevels();
        };
    }
    RadioButtonAccountScheme = vcl::Place<vcl::TRadioButton>(
        this, page(5), "RadioButtonAccountScheme", 16, 160, 110, 20, "科目编码");
    RadioButtonAccountScheme->SetChecked(true);
    RadioButtonCompanyScheme = vcl::Place<vcl::TRadioButton>(
        this, page(5), "RadioButtonCompanyScheme", 140, 160, 170, 20, "公司(隶属单位)编码");
    // Stays hidden until NextClick leaves the periods page of a summary set.
    RadioButtonCompanyScheme->SetVisible(false);
    for (vcl::TRadioButton* kind : {RadioButtonAccountScheme, RadioButtonCompanyScheme})
        kind->OnClick = [this](vcl::TObject*) { ShowLevels(); };
    LabelScheme =
        vcl::Place<vcl::TLabel>(this, page(5), "LabelScheme", 16, 196, 300, 16, "科目编码：3-2-2");

    vcl::Place<vcl::TLabel>(this, page(6), "LabelDatabases", 16, 12, 400, 16,
                            "请选择数据库（建议：选择建新数据库）");
    ListViewDatabases =
        vcl::Place<vcl::TListView>(this, page(6), "ListViewDatabases", 16, 36, 440, 290);
    ListViewDatabases->SetViewStyle(vcl::vsReport);
    ListViewDatabases->SetRowSelect(true);
    ListViewDatabases->SetReadOnly(true);
    for (auto [caption, width] : {std::pair{"库名", 140}, {"内容", 160}, {"数据表数", 100}}) {
        vcl::TListColumn* column = ListViewDatabases->Columns().Add();
        column->SetCaption(caption);
        column->SetWidth(width);
    }
    ListViewDatabases->Items().Add()->SetCaption("建新数据库");
    ListViewDatabases->SetSelected(ListViewDatabases->Items()[0]);

    LabelSummary = vcl::Place<vcl::TLabel>(this, page(7), "LabelSummary", 16, 24, 440, 40,
                                           "请单击[完成]确定开始建账，否则请按[取消]退出。");
    LabelAdminPassword = vcl::Place<vcl::TLabel>(this, page(7), "LabelAdminPassword", 16, 84, 120,
                                                 16, "系统管理员口令");
    EditAdminPassword =
        vcl::Place<vcl::TEdit>(this, page(7), "EditAdminPassword", 140, 80, 200, 22);
    EditAdminPassword->SetPasswordChar('*');

    LabelProgress = vcl::Place<vcl::TLabel>(this, page(8), "LabelProgress", 16, 120, 440, 18);

    BitBtnBack =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnBack", 150, 370, 90, 28, "<上一步(&B)");
    BitBtnNext =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnNext", 246, 370, 90, 28, "下一步(&N)>");
    BitBtnFinish =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnFinish", 342, 370, 90, 28, "完成(&R)");
    BitBtnCancel =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCancel", 438, 370, 90, 28, "取消(&C)");
    BitBtnCancel->SetCancel(true);
    BitBtnCancel->SetModalResult(vcl::mrCancel);
    BitBtnHelp = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnHelp", 534, 370, 90, 28, "帮助(&H)");
    BitBtnNext->OnClick = [this](vcl::TObject* s) { NextClick(s); };
    BitBtnBack->OnClick = [this](vcl::TObject* s) { BackClick(s); };
    BitBtnFinish->OnClick = [this](vcl::TObject* s) { FinishClick(s); };

    // Setting the defaults above came before the handlers were attached, so the period table and
    // the level edits still have to be filled once by hand.
    BuildPeriods();
    ShowLevels();
    ShowStep(0);
    DoCreate();
}

// Makes a step from 0 to 7 current and sets labels and buttons to match. The current label is
// bold; a label turns navy once its step is reached and stays so when the user goes back. Next and
// Finish exclude each other, Finish being visible on the last step only.
void TFormJZT::ShowStep(int step) {
    step_ = step;
    Notebook->SetPageIndex(step);
    for (int i = 0; i < 8; ++i) {
        LabelSteps[i]->Font().SetStyle(i == step ? vcl::TFontStyles{vcl::fsBold}
                                                 : vcl::TFontStyles{});
        if (i <= step) LabelSteps[i]->Font().SetColor(vcl::clNavy);
    }
    BitBtnBack->SetEnabled(step > 0);
    BitBtnNext->SetVisible(step < 7);
    BitBtnFinish->SetVisible(step == 7);    // Each page opens with the focus in its first field, a page without one on its button.
    // The constructor calls this before the window is shown, and VCL raises an error when focus is
    // set in a window that is not visible, so the focus is left alone until then.
    if (Visible() && !vcl::FocusFirstField(*Notebook->Page(step)))
        (step < 7 ? BitBtnNext : BitBtnFinish)->SetFocus();
}

// Tells whether a row of TavoGL has the value in the given column. The column name goes into the
// statement as it is, so callers must pass a fixed name; only the value is quoted. Column zth with
// value 001 gives the condition zth = '001'. Database errors are left to the caller.
bool TFormJZT::Registered(const std::string& column, const std::string& value) {
    bde::TDatabase connection;
    connection.SetDatabaseName("jzt");
    PointDatabase(connection, "TavoSys");
    sqlserver::BatchResult result = connection.ExecuteBatch("select count(*) from TavoGL where " +
                                                            column + " = " + bde::QuotedStr(value));
    const std::vector<sqlserver::Value>* row = result.FirstRow();
    return row && std::get<std::int64_t>((*row)[0]) > 0;
}

// Checks the second page in three stages: the number's characters, its presence in TavoGL, and
// blank fields. An empty number gets through the first stage, as it holds no wrong character, and
// is reported with the other blanks.
bool TFormJZT::CheckIdentity() {
    // The key filter stops typed letters; a pasted number is checked here.
    const std::string number(base::TrimBlanks(EditNumber->Text()));
    if (number.find_first_not_of("0123456789") != std::string::npos) {
        ShowWarning("账套号只能由数字组成,请重新输入.");
        EditNumber->SetFocus();
        return false;
    }
    try {
        if (Registered("zth", std::string(base::TrimBlanks(EditNumber->Text())))) {
            ShowWarning("指定账套号已经存在,请重新输入.");
            return false;
        }
    } catch (const base::EDatabaseError&) {
        // When the lookup fails the number counts as unusable, and the wizard stays on this page.
        ShowError("检查账套号是否已经存在时,出现数据表打开错误.");
        return false;
    }
    std::string missing;
    vcl::TEdit* first = nullptr;
    const std::pair<vcl::TEdit*, const char*> fields[] = {
        {EditNumber, "账套号不许为空！"},
        {EditName, "账套名称不许为空！"},
        {EditUnitCode, "单位代码不许为空！"},
        {EditUnitName, "单位名称不许为空！"},
        {EditSupervisor, "财务主管名称不许为空！"}};
    // Gathers a line for each blank field, so that one message names them all, and remembers the
    // first such field for the focus.
    for (auto [edit, text] : fields) {
        if (!base::TrimBlanks(edit->Text()).empty()) continue;
        missing += std::string(text) + "\n\n";
        if (!first) first = edit;
    }
    if (first) {
        ShowQuestion(missing);
        first->SetFocus();
        return false;
    }
    return true;
}

// Requires code, name and unit, and reports all blanks in one message. The symbol may stay empty.
bool TFormJZT::CheckCurrency() {
    std::string missing;
    if (base::TrimBlanks(EditCurrencyCode->Text()).empty()) missing += "外币代码不许为空！\n\n";
    if (base::TrimBlanks(EditCurrencyName->Text()).empty()) missing += "外币名称不许为空！\n\n";
    if (base::TrimBlanks(EditCurrencyUnit->Text()).empty()) missing += "外币单位不许为空！\n\n";
    if (missing.empty()) return true;
    ShowWarning(missing);
    return false;
}

// Replaces periods_ with a fresh table for the chosen start date and 12 or 13 periods, then shows
// it.
void TFormJZT::BuildPeriods() {
    periods_ = BuildPeriodTable(DateTimePickerStart->Date(), RadioButton13->Checked() ? 13 : 12);
    FillPeriodGrid();
}

void TFormJZT::FillPeriodGrid() {
    // Row 0 holds the headings, so period i of the vector is shown in row i + 1; EndDateEdited
    // reverses this with row - 1.
    GridPeriods->SetRowCount(static_cast<int>(periods_.size()) + 1);
    for (std::size_t i = 0; i < periods_.size(); ++i) {
        int row = static_cast<int>(i) + 1;
        GridPeriods->SetCells(0, row, std::to_string(periods_[i].number));
        GridPeriods->SetCells(1, row, Ymd(periods_[i].start));
        GridPeriods->SetCells(2, row, Ymd(periods_[i].end));
    }
}

// Takes a typed end date from the grid into periods_. A refused text blanks the cell but leaves
// periods_ as it was; CheckPeriods reads the grid and stops at the blank, so the wizard cannot
// move on with the old date unnoticed.
void TFormJZT::EndDateEdited(int row) {
    if (row < 1 || row > static_cast<int>(periods_.size())) return;
    std::string text = GridPeriods->Cells(2, row);
    AccountingPeriod& period = periods_[static_cast<std::size_t>(row - 1)];
    // Merely passing through a cell must not count as an edit, or the table would be recomputed
    // each time.
    if (text == Ymd(period.end)) return;
    // Accepts exactly four, two and two digits with hyphens between them. This also guarantees
    // that the std::stoi calls below get nothing but digits.
    bool form = text.size() == 10 && text[4] == '-' && text[7] == '-';
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        form = form && i < text.size() && text[i] >= '0' && text[i] <= '9';
    if (!form) {
        ShowWarning("您要输入的日期格式是:如1999-01-01,请您重新输入！");
        GridPeriods->SetCells(2, row, "");
        return;
    }
    int year = std::stoi(text.substr(0, 4)), month = std::stoi(text.substr(5, 2)),
        day = std::stoi(text.substr(8, 2));
    base::TDateTime end = 0;
    // The month is tested first, so DaysInMonth is only asked about a real month. 2004-02-30 has
    // the right form but fails here, as that February has 29 days.
    if (month < 1 || month > 12 || day < 1 || day > base::DaysInMonth(year, month) ||
        !base::TryEncodeDate(year, month, day, end)) {
        ShowWarning("您要输入的日期错误,请您重新输入！");
        GridPeriods->SetCells(2, row, "");
        return;
    }
    period.end = end;
    // The edit can move other periods too, so the whole grid is written again from the recomputed
    // table.
    RecomputeAfterEdit(periods_, static_cast<std::size_t>(row - 1));
    FillPeriodGrid();
}

// Checks the texts in the grid, not periods_, so that a blanked end date is noticed. The first
// faulty row is reported and ends the check. Start and end are compared as text, which works
// because both are written year first.
bool TFormJZT::CheckPeriods() {
    auto isDate = [](const std::string& text) {
        return text.size() >= 8 && text[4] == '-' && text[7] == '-';
    };
    for (int n = 1; n < GridPeriods->RowCount(); ++n) {
        std::string start = GridPeriods->Cells(1, n), end = GridPeriods->Cells(2, n);
        std::string number = std::to_string(n);
        std::string message;
        if (start > end)
            message = "您设置的第 " + number + " 个会计期间起始日期不能大于结束日期！\n\n" +
                      "             请重新设置";
        else if (!isDate(end))
            message = "您输入的日期错误！\n\n";
        else if (start.empty())
            message = "您设置的第 " + number + " 个会计期间起始日期不能为空！\n\n" +
                      "             请重新设置";
        else if (n > 1 && start < GridPeriods->Cells(2, n - 1))
            message = "您设置的第 " + number + " 个会计期间起始日期不能小于第 " +
                      std::to_string(n - 1) + " 个会计期间结束日期！\n\n" +
                      "                          请重新设置";
        if (!message.empty()) {
            ShowWarning(message);
            return false;
        }
    }
    return true;
}

// The company button counts only while it is visible, so a basic set always works on the account
// scheme.
CodeKind TFormJZT::SchemeKind() const {
    return RadioButtonCompanyScheme->Visible() && RadioButtonCompanyScheme->Checked()
               ? CodeKind::Company
               : CodeKind::Account;
}

// Returns a reference to the member itself, so that the level edits can assign a new scheme
// through it.
std::string& TFormJZT::Scheme() {
    return SchemeKind() == CodeKind::Company ? companyScheme_ : accountScheme_;
}

// Shows the scheme of the selected code kind in the eight edits, with the limits LevelEdits gives
// for it, and repeats it in the label.
void TFormJZT::ShowLevels() {
    CodeKind kind = SchemeKind();
    CodeLevels levels = ParseCodeScheme(Scheme());
    std::array<LevelEdit, 8> edits = LevelEdits(levels, kind, CheckBoxPresetAccounts->Checked(),
                                                IndustryNumber(ComboBoxIndustry->Text()));
    for (int i = 0; i < 8; ++i) {
        SpinEditLevels[i]->SetMinValue(edits[i].minimum);
        SpinEditLevels[i]->SetMaxValue(edits[i].maximum);
        SpinEditLevels[i]->SetReadOnly(edits[i].readOnly);
        // The handler is detached while the value is set. Otherwise SetValue could start it, and
        // it would write the scheme and call this method again in the middle of the loop.
        auto change = SpinEditLevels[i]->OnChange;
        SpinEditLevels[i]->OnChange = nullptr;
        SpinEditLevels[i]->SetValue(levels[i]);
        SpinEditLevels[i]->OnChange = change;
    }
    LabelScheme->SetCaption(kind == CodeKind::Company ? "公司(隶属单位)编码：" + companyScheme_
                                                      : "科目编码：" + accountScheme_);
}

// Checks or prepares whatever the current page requires, then moves one step on. A failed check
// returns before ShowStep, so the page stays open with its contents.
void TFormJZT::NextClick(vcl::TObject*) {
    switch (step_) {
        case 0:
            if (CheckBoxDemo->Checked()) {
                // These are ordinary field values: they can be changed on the next page and go
                // through CheckIdentity like typed ones, including the lookup of the number.
                EditNumber->SetText("9999");
                EditName->SetText("VuzaRodi演示账套");
                EditUnitCode->SetText("9999");
                EditUnitName->SetText("VuzaRodi演示");
                EditSupervisor->SetText("演示主管");
            }
            break;
        case 1:
            if (!CheckIdentity()) return;
            break;
        case 3:
            if (!CheckCurrency()) return;
            break;
        case 4: {
            if (!CheckPeriods()) return;
            // The button's visibility has to be settled before ShowLevels, because SchemeKind
            // depends on it. For a basic set the account button is checked again, in case the
            // company scheme was selected earlier.
            RadioButtonCompanyScheme->SetVisible(RadioGroupKind->ItemIndex() == 1);
            if (!RadioButtonCompanyScheme->Visible()) RadioButtonAccountScheme->SetChecked(true);
            CodeLevels levels = ParseCodeScheme(accountScheme_);
            // Fits the account scheme to the chosen industry each time the periods page is left
            // forward, so a changed industry or preset option takes effect before the levels are
            // shown.
            ApplyIndustryLevels(
                levels, CheckBoxPresetAccounts->Checked() && CheckBoxPresetAccounts->Enabled(),
                IndustryNumber(ComboBoxIndustry->Text()));
            accountScheme_ = CodeSchemeText(levels);
            ShowLevels();
            break;
        }
        default:
            break;
    }
    ShowStep(step_ + 1);
}

void TFormJZT::BackClick(vcl::TObject*) {
    // A demo set goes from the last page straight back to the number and names; any other set goes
    // back one step.
    if (step_ == 7 && CheckBoxDemo->Checked())
        ShowStep(1);
    else if (step_ > 0)
        ShowStep(step_ - 1);
}

// Collects everything the creation needs. Number, names and supervisor are trimmed just as
// CheckIdentity trims them, so the values created are the values checked.
NewAccountSet TFormJZT::Answers() const {
    NewAccountSet set;
    set.summary = RadioGroupKind->ItemIndex() == 1;
    set.demo = CheckBoxDemo->Checked();
    set.number = std::string(base::TrimBlanks(EditNumber->Text()));
    set.name = std::string(base::TrimBlanks(EditName->Text()));
    set.unitCode = std::string(base::TrimBlanks(EditUnitCode->Text()));
    set.unitName = std::string(base::TrimBlanks(EditUnitName->Text()));
    set.supervisor = std::string(base::TrimBlanks(EditSupervisor->Text()));
    set.industry = ComboBoxIndustry->Text();
    // The check mark survives when the box is disabled for an industry without presets, so both
    // states are needed.
    set.presetAccounts = CheckBoxPresetAccounts->Checked() && CheckBoxPresetAccounts->Enabled();
    set.currencyCode = EditCurrencyCode->Text();
    set.currencyName = EditCurrencyName->Text();
    set.currencySymbol = EditCurrencySymbol->Text();
    set.currencyUnit = EditCurrencyUnit->Text();
    // Text that does not begin with a number gives 0 decimals.
    set.currencyDecimals = std::atoi(EditDecimals->Text().c_str());
    set.periodCount = RadioButton13->Checked() ? 13 : 12;
    set.periods = periods_;
    set.yearStart = DateTimePickerStart->Date();
    set.firstYear = SpinEditFirstYear->Value();
    set.firstPeriod = SpinEditFirstPeriod->Value();
    set.accountScheme = accountScheme_;
    set.companyScheme = companyScheme_;
    set.adminPassword = EditAdminPassword->Text();
    return set;
}

// Runs the creation while the window waits. Its settings come from three places: the login
// setkeeper uses, the options given to the constructor and the answers on the pages. A fixed
// database name is passed only when automatic naming is off.
void TFormJZT::FinishClick(vcl::TObject*) {
    CreationOptions options;
    const TLoginValues& login = LoginValues();
    options.login = ServerLoginName(login.user);
    options.password = login.password;
    if (!options_.automaticName) options.databaseName = options_.databaseName;
    options.dataFolder = options_.dataFolder;
    options.sizeMB = options_.sizeMB;
    options.limitSize = options_.limitSize;
    options.presetFolder = presetFolder_;
    // The creation runs in this same call, so the window would not repaint by itself; processing
    // messages at each step lets the new line appear.
    options.onStep = [this](CreationStep step) {
        LabelProgress->SetCaption(CreationStepText(step));
        vcl::Application->ProcessMessages();
    };
    // Those messages can include clicks, so the buttons are disabled first; a second Finish or a
    // Cancel could otherwise arrive in the middle of the creation.
    for (vcl::TBitBtn* button : {BitBtnFinish, BitBtnBack, BitBtnCancel, BitBtnHelp})
        button->SetEnabled(false);
    // The page is set directly and not with ShowStep, which knows only the eight steps. step_
    // stays at 7, so after a failure restoring the page index is enough.
    Notebook->SetPageIndex(8);
    CreationResult result;
    try {
        std::unique_ptr<sqlserver::Server> server =
            sqlserver::Server::Open(bde::TSession::LocalDataFolder());
        result = CreateAccountSet(*server, Answers(), options);
    } catch (const std::exception& e) {
        // An exception is turned into an ordinary failed result. The code below then enables the
        // buttons again and shows the text in the same way as for a failure the creation reports
        // itself.
        result.message = e.what();
    }
    for (vcl::TBitBtn* button : {BitBtnFinish, BitBtnBack, BitBtnCancel, BitBtnHelp})
        button->SetEnabled(true);
    if (!result.ok) {
        // The user is back on the last step with all answers kept, and can correct them or try
        // again.
        Notebook->SetPageIndex(7);
        ShowError(result.message);
        return;
    }
    ShowInformation(result.message);
    SetModalResult(vcl::mrOk);
}

}  // namespace setkeeper
