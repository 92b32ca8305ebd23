/*
 * The window that imports and exports payroll data, by single tables or as one group file per
 * company. One button starts the work of whichever of the four pages is active. Each transfer runs
 * between BeginTransfer and EndTransfer, which disable the window, show the progress form and
 * reset stop_, the flag the exchange functions read through session_.Stopped. The answers "yes to
 * all" and "no to all" are kept in two flags that belong to one run. OpenPayrollDataExchange
 * checks the right, shows a window already open or fills a session for a new one.
 */
#include "paydesk/exchange/forms/formdatainout.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "common/controls/programfolder.h"
#include "common/formdatapass.h"
#include "paydesk/reports/reportsession.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/openers.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "paydesk/session/rights.h"
#include "paydesk/session/sysini.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/application.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"
#include "platform/vcl/screen.h"
#include "platform/win/shell.h"

namespace paydesk {

namespace fs = std::filesystem;
using common::exchange::EQvdError;

namespace {

constexpr const char* WindowCaption = "数据引入引出";
constexpr const char* WriteTrouble = "写文件时出错(检查磁盘是否为只读、被损坏、指定目录不存在等)，确定继续吗？";
constexpr const char* AbortQuestion = "中断操作可能导致数据不完整!您确定这样做吗?";

void Info(const std::string& text) {
    vcl::MessageDlg(text, vcl::mtInformation, {vcl::mbOK});
}

// Replaces the first %s only and does not scan the inserted value, so a path that contains %s
// itself is shown unchanged.
std::string FormatS(std::string pattern, const std::string& value) {
    if (const auto at = pattern.find("%s"); at != std::string::npos) pattern.replace(at, 2, value);
    return pattern;
}

// An empty folder stays empty instead of becoming "/", which would point at the root. Callers
// append a file name directly to the result.
std::string WithSlash(std::string folder) {
    folder = std::string(base::Trim(folder));
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Entry 0 is the start of the year and entry m is month m, so the index serves directly as the
// month number. For 2001 the entries run from 2001月初 and "2001 - 01" to "2001 - 12".
void FillMonths(vcl::TComboBox* combo, const std::string& year) {
    combo->SetStyle(vcl::csDropDownList);
    combo->Items().Add(year + "月初");
    for (int m = 1; m <= 12; ++m) {
        char text[16];
        std::snprintf(text, sizeof text, " - %02d", m);
        combo->Items().Add(year + text);
    }
    combo->SetItemIndex(0);
}

void AddColumn(vcl::TListView* list, const char* caption, int width) {
    vcl::TListColumn* c = list->Columns().Add();
    c->SetCaption(caption);
    c->SetWidth(width);
}

vcl::TListView* NewList(vcl::TForm* form, vcl::TWinControl* parent, const char* name, int left, int top,
                        int width, int height) {
    auto* list = vcl::Place<vcl::TListView>(form, parent, name, left, top, width, height);
    list->SetViewStyle(vcl::vsReport);
    list->SetCheckboxes(true);
    return list;
}

// The header lines of a file up to its first table line, as UTF-8.
std::vector<std::string> HeaderLines(const std::string& path) {
    // Opened in binary, so a carriage return stays at the end of each line and is cut off below. A
    // file that cannot be opened gives no lines.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line) && !line.starts_with("[");) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        try {
            lines.push_back(base::GbkToUtf8(line));
        } catch (const base::EConvertError&) {
            // A line that is not valid GBK ends the header; the lines read before it are still
            // returned.
            break;
        }
    }
    return lines;
}

// Basic data is the fallback when neither of the two buttons is checked, so the third button need
// not be passed.
exchange::TPayGroupKind KindOf(vcl::TRadioButton* business, vcl::TRadioButton* all) {
    return business->Checked() ? exchange::TPayGroupKind::Business
           : all->Checked()    ? exchange::TPayGroupKind::All
                               : exchange::TPayGroupKind::Basic;
}

}  // namespace

TFormDataInOut::TFormDataInOut(vcl::TComponent* owner, const exchange::TPayExchangeSession& session,
                               std::string companyName)
    : vcl::TForm(owner), session_(session), companyName_(std::move(companyName)) {
    // Becomes a child window only when the main form owns it; with any other owner, or none, it
    // stays an ordinary window.
    if (owner && owner == vcl::Application->MainForm()) SetFormStyle(vcl::fsMDIChild);
    SetName("FormDataInOut");
    SetCaption(WindowCaption);
    SetHelpContext(10720);
    SetClientWidth(580);
    SetClientHeight(430);
    // The database must exist before the pages are built, because BuildPages reads the companies
    // through it. session_ holds just a plain pointer to it; the window owns the object.
    db_ = std::make_unique<wages::TProviderPayrollDatabase>(reports::ReportDatabase());
    session_.Db = db_.get();
    // Reads stop_ at the moment of the call, so a cancel during a transfer is seen by the code
    // doing the work.
    session_.Stopped = [this] { return stop_; };
    BuildPages();
    // Closing saves both command lines, which BuildPages reads back the next time, ends the log
    // entry and has the window freed.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        WriteSysIniString("FormDataInOut", "EditYSCommand", EditYSCommand->Text());
        WriteSysIniString("FormDataInOut", "EditCSCommand", EditCSCommand->Text());
        EndOperationLog(logRow_);
        logRow_ = -1;
        action = vcl::caFree;
    };
    // The log entry begins after the pages are built, so a failure while building leaves no entry
    // open.
    logRow_ = BeginOperationLog(WindowCaption);
    DoCreate();
}

TFormDataInOut::~TFormDataInOut() = default;

// Creates the controls page by page, with p standing for the page being filled. Handlers can be
// triggered before later controls exist, which is why the two functions for group file names and
// hints test for a control that is not there yet. The lists and labels are filled at the end, once
// everything is in place.
void TFormDataInOut::BuildPages() {
    PageControl = vcl::Place<vcl::TPageControl>(this, this, "PageControl", 6, 6, 568, 336);
    auto page = [this](const char* name, const char* caption) {
        auto* sheet = new vcl::TTabSheet(this);
        sheet->SetName(name);
        sheet->SetPageControl(PageControl);
        sheet->SetCaption(caption);
        return sheet;
    };
    TabSheetDataIn = page("TabSheetDataIn", " 数据引入 ");
    TabSheetDataOut = page("TabSheetDataOut", " 数据引出 ");
    TabSheetSJSB = page("TabSheetSJSB", "数据引入(集团公司)");
    TabSheetSJXF = page("TabSheetSJXF", "数据引出(集团公司)");
    PageControl->OnChange = [this](vcl::TObject*) { PageControlChange(); };

    BitBtnDataIn = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnDataIn", "引入(&I)", 180, 372, 88, 30,
                                                [this] { BitBtnDataInClick(); });
    BitBtnCancel = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnCancel", "关闭(&C)", 276, 372, 88, 30,
                                                [this] { Close(); });
    BitBtnHelp = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnHelp", "帮助(&H)", 372, 372, 88, 30,
                                              [] { vcl::Application->HelpContext(10720); });
    BitBtnEmail = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnEmail", "邮件(&E)", 468, 372, 88, 30,
                                               [] { win::ShellOpen("mailto:"); });
    CheckBoxOnlyOne = vcl::Place<vcl::TCheckBox>(this, this, "CheckBoxOnlyOne", 12, 346, 260, 22,
                                                 "仅引出当前工资类别数据");
    // Matches the import page shown first; PageControlChange makes the box visible on the two
    // export pages.
    CheckBoxOnlyOne->SetVisible(false);

    // " 数据引入 "
    vcl::TTabSheet* p = TabSheetDataIn;
    vcl::PlaceLabel(this, p, 12, 14, "文件路径(&P)");
    DirectoryEditDataIn = vcl::Place<vcl::TEdit>(this, p, "DirectoryEditDataIn", 100, 10, 440, 22);
    DirectoryEditDataIn->SetText(common::ProgramFolder());
    DirectoryEditDataIn->OnExit = [this](vcl::TObject*) { ListImportFiles(); };
    vcl::PlaceLabel(this, p, 12, 44, "文件类型(&S)");
    FilterComboBoxDataIn = vcl::Place<vcl::TComboBox>(this, p, "FilterComboBoxDataIn", 100, 40, 260, 22);
    FilterComboBoxDataIn->Items().Add("VuzaRodi标准数据文件(*.qvd)");
    FilterComboBoxDataIn->SetItemIndex(0);
    FilterComboBoxDataIn->OnChange = [this](vcl::TObject*) { ListImportFiles(); };
    ListViewDataIn = NewList(this, p, "ListViewDataIn", 12, 72, 528, 196);
    AddColumn(ListViewDataIn, "引入文件", 160);
    AddColumn(ListViewDataIn, "引入文件内容", 260);
    // Selecting a file shows the company from its header with the time and size from the file
    // system.
    ListViewDataIn->OnSelectItem = [this](vcl::TObject*, vcl::TListItem* item, bool selected) {
        // The event also comes for the row that loses the selection, and that one must not change
        // the label.
        if (!selected || !item) return;
        const std::string path = WithSlash(DirectoryEditDataIn->Text()) + item->Caption() + ".qvd";
        std::string company;
        // The company line is found by its key rather than by position, and the text behind the
        // key is the name.
        for (const std::string& line : HeaderLines(path))
            if (line.starts_with(common::exchange::QvdCompanyNameKey))
                company = line.substr(std::string(common::exchange::QvdCompanyNameKey).size());
        struct stat status {};
        // A file that has gone since the list was made leaves the label as it was.
        if (stat(path.c_str(), &status) != 0) return;
        std::tm written{};
        localtime_r(&status.st_mtime, &written);
        char when[32];
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &written);
        // The size is cut to whole kilobytes and one is added, so 500 bytes show as 1KB and 2048
        // bytes as 3KB.
        LabelInMessage->SetCaption(company + ",最后修改时间:" + when + ",数据量:" +
                                   std::to_string(status.st_size / 1024 + 1) + "KB");
    };
    LabelInMessage = vcl::PlaceFixedLabel(this, p, "LabelInMessage", 12, 274, 528, 20, "");

    // " 数据引出 "
    p = TabSheetDataOut;
    vcl::PlaceLabel(this, p, 12, 14, "输出文件路径(&P)");
    DirectoryEditDataOut = vcl::Place<vcl::TEdit>(this, p, "DirectoryEditDataOut", 120, 10, 420, 22);
    DirectoryEditDataOut->SetText(common::ProgramFolder());
    vcl::PlaceLabel(this, p, 12, 44, "文件类型(&S)");
    FilterComboBoxOutStyle = vcl::Place<vcl::TComboBox>(this, p, "FilterComboBoxOutStyle", 120, 40, 260, 22);
    FilterComboBoxOutStyle->SetStyle(vcl::csDropDownList);
    // The order matters: TableExport casts the chosen index to TPayExportFormat, so an entry added
    // or moved here must match that enumeration.
    for (const char* entry : {"VuzaRodi标准数据文件(*.qvd)", "dBASE or Foxpro", "Paradox 3.5-7.0", "HTML Files",
                              "Text files", "MS Excel"})
        FilterComboBoxOutStyle->Items().Add(entry);
    FilterComboBoxOutStyle->SetItemIndex(0);
    RadioGroupStyle = vcl::Place<vcl::TRadioGroup>(this, p, "RadioGroupStyle", 12, 72, 120, 110, " 数据类型(&Y)");
    // RadioGroupStyleClick goes by these positions: 0 basic data, 1 business data, 2 both.
    for (const char* item : {" 基础资料 ", " 业务数据 ", " 所有数据 "}) RadioGroupStyle->Items().Add(item);
    RadioGroupStyle->SetItemIndex(0);
    RadioGroupStyle->OnClick = [this](vcl::TObject*) { RadioGroupStyleClick(); };
    ListViewSource = NewList(this, p, "ListViewSource", 144, 72, 396, 196);
    AddColumn(ListViewSource, "引出内容", 200);
    AddColumn(ListViewSource, "引出文件", 150);
    CheckBoxForbid = vcl::Place<vcl::TCheckBox>(this, p, "CheckBoxForbid", 12, 274, 200, 22, " 引出数据禁止修改");

    // "数据引入(集团公司)"
    p = TabSheetSJSB;
    ListViewInGS = NewList(this, p, "ListViewInGS", 12, 10, 340, 200);
    AddColumn(ListViewInGS, "所在目录", 320);
    // Width 0 hides the company name, yet the column's text is needed to check whose file lies in
    // the folder.
    AddColumn(ListViewInGS, "引入公司", 0);
    vcl::PlaceLabel(this, p, 366, 14, "月份");
    ComboBoxYRKJQJ = vcl::Place<vcl::TComboBox>(this, p, "ComboBoxYRKJQJ", 400, 10, 140, 22);
    FillMonths(ComboBoxYRKJQJ, session_.Year);
    ComboBoxYRKJQJ->OnChange = [this](vcl::TObject*) { BuildGroupImportHints(); };
    // The controls are created through references to local variables, but the click function is
    // copied into the handler, which outlives this function.
    auto radio = [&](vcl::TWinControl* parent, const char* name, const char* caption, int left, int top,
                     std::function<void()> click) {
        auto* r = vcl::Place<vcl::TRadioButton>(this, parent, name, left, top, 140, 22, caption);
        r->OnClick = [click](vcl::TObject*) { click(); };
        return r;
    };
    const auto hints = [this] { BuildGroupImportHints(); };
    RadioButtonJCZLIn = radio(p, "RadioButtonJCZLIn", "基础资料数据", 366, 44, hints);
    RadioButtonYWIn = radio(p, "RadioButtonYWIn", "业务数据", 366, 68, hints);
    RadioButtonAllIn = radio(p, "RadioButtonAllIn", "所有数据", 366, 92, hints);
    RadioButtonJCZLIn->SetChecked(true);
    // The user may point a company at another folder by editing its row; a double click
    // shows the row's group file.
    ListViewInGS->OnEdited = [this](vcl::TObject*, vcl::TListItem* item, std::string& text) {
        // The slash is added both to the text handed back and to the row itself. The row has to be
        // changed before the hints are rebuilt, since they read the folder from its caption.
        text = WithSlash(text);
        item->SetCaption(text);
        BuildGroupImportHints();
    };
    ListViewInGS->OnDblClick = [this](vcl::TObject*) { ListViewInGSDblClick(); };
    MemoHint = vcl::Place<vcl::TMemo>(this, p, "MemoHint", 12, 216, 528, 84);
    MemoHint->SetReadOnly(true);
    // A failed query is reported and the window still opens, with the companies missing from the
    // list.
    try {
        data::TClientDataSet companies;
        companies.SetData(db_->Select("select gsdm,gsqc from PubGszl"));
        for (companies.First(); !companies.Eof(); companies.Next()) {
            // Each row holds the folder as its caption, the company's name as sub-item 0 and its
            // code as sub-item 1. The code has no column of its own, but GroupImport uses it to
            // choose the company it writes to.
            vcl::TListItem* item = ListViewInGS->Items().Add();
            const std::string name(base::Trim(companies.FieldByName("gsqc").AsString()));
            item->SetCaption(WithSlash(common::ProgramFolder()) + name + "/");
            item->SubItems().Add(name);
            item->SubItems().Add(std::string(base::Trim(companies.FieldByName("gsdm").AsString())));
            item->SetChecked(true);
        }
    } catch (const base::Exception&) {
        Info("打开数据集时失败，请重试。");
    }

    // "数据引出(集团公司)"
    p = TabSheetSJXF;
    const auto name = [this] { UpdateGroupExportFileName(); };
    RadioButtonJCZLOut = radio(p, "RadioButtonJCZLOut", "基础资料数据", 12, 10, name);
    RadioButtonYWOut = radio(p, "RadioButtonYWOut", "业务数据", 160, 10, name);
    RadioButtonAllOut = radio(p, "RadioButtonAllOut", "所有数据", 308, 10, name);
    RadioButtonJCZLOut->SetChecked(true);
    vcl::PlaceLabel(this, p, 12, 48, "月份");
    ComboBoxKJQJ = vcl::Place<vcl::TComboBox>(this, p, "ComboBoxKJQJ", 80, 44, 150, 22);
    FillMonths(ComboBoxKJQJ, session_.Year);
    ComboBoxKJQJ->OnChange = [this](vcl::TObject*) { UpdateGroupExportFileName(); };
    LabelFileName = vcl::PlaceFixedLabel(this, p, "LabelFileName", 250, 48, 280, 18, "");
    // Uses the current value of p, so it must be called after p has been set to this page.
    auto edit = [&](const char* editName, const char* caption, int top, const std::string& text) {
        vcl::PlaceLabel(this, p, 12, top + 4, caption);
        auto* e = vcl::Place<vcl::TEdit>(this, p, editName, 80, top, 460, 22);
        e->SetText(text);
        return e;
    };
    // The suggested folder, program folder plus company name, follows the pattern of the folders
    // listed on the group import page.
    EditDirectory = edit("EditDirectory", "文件路径", 80, WithSlash(common::ProgramFolder()) + companyName_ + "/");
    EditYSCommand = edit("EditYSCommand", "压缩命令", 112, ReadSysIniString("FormDataInOut", "EditYSCommand", ""));
    EditCSCommand = edit("EditCSCommand", "发送命令", 144, ReadSysIniString("FormDataInOut", "EditCSCommand", ""));
    vcl::PlaceFixedLabel(this, p, "LabelHint", 12, 178, 528, 40,
                         "命令中，可以使用参数%1（表示文件名前缀，如 HZ199901等）");

    PageControl->SetActivePage(TabSheetDataIn);
    // Fills the lists, the file name and the hints for the choices preset above.
    RadioGroupStyleClick();
    UpdateGroupExportFileName();
    ListImportFiles();
    BuildGroupImportHints();
}

void TFormDataInOut::PageControlChange() {
    const vcl::TTabSheet* active = PageControl->ActivePage();
    const bool out = active == TabSheetDataOut || active == TabSheetSJXF;
    BitBtnDataIn->SetCaption(out ? "引出(&O)" : "引入(&I)");
    CheckBoxOnlyOne->SetVisible(out);
    // The folder is read again each time the page is shown, so files exported in the meantime turn
    // up.
    if (active == TabSheetDataIn) ListImportFiles();
}

void TFormDataInOut::RadioGroupStyleClick() {
    ListViewSource->Items().Clear();
    const int kind = RadioGroupStyle->ItemIndex();
    const auto& catalogue = exchange::PayExchangeCatalogue();
    for (int i = 0; i < static_cast<int>(catalogue.size()); ++i) {
        // The catalogue holds the basic tables first and the business tables from
        // PayFirstBusinessEntry on, so the position alone tells the kind. Kind 2 passes both tests
        // and lists everything.
        const bool business = i >= exchange::PayFirstBusinessEntry;
        if ((kind == 0 && business) || (kind == 1 && !business)) continue;
        vcl::TListItem* item = ListViewSource->Items().Add();
        item->SetCaption(catalogue[static_cast<std::size_t>(i)].Label);
        // The table name is hidden behind no lookup: TableExport takes it from this sub-item, both
        // as the table to read and as the file's name.
        item->SubItems().Add(catalogue[static_cast<std::size_t>(i)].Table);
        item->SetChecked(true);
    }
}

void TFormDataInOut::UpdateGroupExportFileName() {
    if (!LabelFileName) return;  // the page is being built
    // With nothing selected the index is -1, which is raised to 0, the start of the year.
    LabelFileName->SetCaption(exchange::PayGroupFileName(KindOf(RadioButtonYWOut, RadioButtonAllOut), session_.Year,
                                                         std::max(0, ComboBoxKJQJ->ItemIndex())));
}

// For import the name is worked out from the current choices. For export it is read from the
// label, which is renewed whenever the kind or the month changes.
std::string TFormDataInOut::GroupFile(bool import) const {
    return import ? exchange::PayGroupFileName(KindOf(RadioButtonYWIn, RadioButtonAllIn), session_.Year,
                                               std::max(0, ComboBoxYRKJQJ->ItemIndex()))
                  : LabelFileName->Caption();
}

void TFormDataInOut::ListImportFiles() {
    ListViewDataIn->Items().Clear();
    // Entry 0, the standard data file, is the one kind that can be listed; text typed into the box
    // that matches no entry leaves the list empty.
    if (FilterComboBoxDataIn->ItemIndex() != 0) return;
    std::error_code ec;
    std::vector<std::string> names;
    // With the error code passed, a folder that does not exist gives an empty list instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(std::string(base::Trim(DirectoryEditDataIn->Text())), ec))
        if (entry.is_regular_file() && base::SameText(entry.path().extension().string(), ".qvd"))
            names.push_back(entry.path().filename().string());
    // A directory is read in no particular order, so the names are sorted to keep the list steady.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // The part of the name before the first dot must be a table of the catalogue; other .qvd
        // files, group files among them unless so named, are not listed.
        const std::string table = exchange::PayCatalogueTable(name.substr(0, name.find('.')));
        if (table.empty()) continue;
        vcl::TListItem* item = ListViewDataIn->Items().Add();
        item->SetCaption(table);
        for (const auto& entry : exchange::PayExchangeCatalogue())
            if (entry.Table == table) item->SubItems().Add(entry.Label);
        item->SetChecked(true);
    }
}

// Looks into each company's folder for the file that the kind and month call for, and ticks the
// company only when the file is there and its own. Ticks the user had set by hand are overwritten
// each time.
void TFormDataInOut::BuildGroupImportHints() {
    if (!MemoHint) return;  // the page is being built
    MemoHint->Lines().Clear();
    MemoHint->Lines().Add("提示信息:");
    bool complaint = false;
    const std::string file = GroupFile(true);
    for (int i = 0; i < ListViewInGS->Items().Count(); ++i) {
        vcl::TListItem* item = ListViewInGS->Items()[i];
        const std::string path = WithSlash(item->Caption()) + file;
        if (!fs::exists(path)) {
            MemoHint->Lines().Add(item->Caption() + "目录或文件" + file + "不存在!");
            item->SetChecked(false);
            complaint = true;
            continue;
        }
        const auto lines = HeaderLines(path);
        // The first header line has to be the company key followed by exactly this row's name. An
        // empty or unreadable header counts as another company's file.
        const bool own = !lines.empty() && lines[0] == common::exchange::QvdCompanyNameKey + item->SubItems()[0];
        item->SetChecked(own);
        if (!own) {
            MemoHint->Lines().Add(item->Caption() + "目录内引入文件不是该公司数据");
            complaint = true;
        }
    }
    // One complaint is enough to replace the closing line that says the import can start.
    MemoHint->Lines().Add(complaint ? "你可以在上面列表内直接编辑公司资料所在目录"
                                    : "各目录及文件都存在且资料正确,引入可以开始.");
}

void TFormDataInOut::ListViewInGSDblClick() {
    const vcl::TListItem* item = ListViewInGS->Selected();
    if (!item) return;
    const std::string path = WithSlash(item->Caption()) + GroupFile(true);
    if (fs::exists(path)) win::ShellOpen(path);
}

// Goes by the active page, not by the button's caption; the last branch is the group import page.
void TFormDataInOut::BitBtnDataInClick() {
    const vcl::TTabSheet* active = PageControl->ActivePage();
    if (active == TabSheetDataOut)
        TableExport();
    else if (active == TabSheetSJXF)
        GroupExport();
    else if (active == TabSheetDataIn)
        TableImport();
    else
        GroupImport();
}

// Every call needs an EndTransfer on each way out, exceptions included, because the window stays
// disabled until then. stop_ is cleared before the progress form, which is given the flag, is
// created.
void TFormDataInOut::BeginTransfer(const std::string& caption, int maximum) {
    SetEnabled(false);
    stop_ = false;
    pass_ = new common::TFormDataPass(this, stop_, AbortQuestion);
    pass_->SetCaption(caption);
    pass_->Gauge1->SetMax(maximum);
    pass_->Show();
}

void TFormDataInOut::EndTransfer() {
    SetEnabled(true);
    // Resets the flag, so a caller that must know whether the run was stopped has to read it
    // before this call, as GroupExport does.
    stop_ = false;
    // The form is deleted and the pointer cleared, so calling this again does nothing more to it.
    if (pass_) {
        pass_->OnCloseQuery = nullptr;
        delete pass_;
        pass_ = nullptr;
    }
}

// Moves an existing file aside as a backup. False means the rename failed and the file must not be
// written; true alone is not leave to write, since stop_ may have been set meanwhile.
bool TFormDataInOut::BackupExistingFile(const std::string& path) {
    if (!fs::exists(path) || noToAll_) return true;
    if (!yesToAll_) {
        const vcl::TModalResult answer =
            vcl::MessageDlg(FormatS("%s文件已存在,是否备份后覆盖它?", path), vcl::mtWarning,
                            {vcl::mbYes, vcl::mbNo, vcl::mbNoToAll, vcl::mbYesToAll});
        if (answer == vcl::mrNoToAll) {
            // "No to all" also ends the run: stop_ is set, and TableExport tests it once more
            // before it writes.
            noToAll_ = true;
            stop_ = true;
            return true;
        }
        if (answer == vcl::mrNo) return true;
        if (answer == vcl::mrYesToAll) yesToAll_ = true;
    }
    // Only the extension changes: GZ_Gz.qvd is kept as GZ_Gz.bak, in the same folder.
    fs::path backup = path;
    backup.replace_extension(".bak");
    std::error_code ec;
    // An earlier backup is removed first. Whether that worked is not tested here, because the
    // rename sets the error code anew and its result decides.
    fs::remove(backup, ec);
    fs::rename(path, backup, ec);
    if (ec) {
        vcl::MessageDlg("更改文件名时出错,请检查该文件是否正被其他程序使用!", vcl::mtError, {vcl::mbOK});
        return false;
    }
    return true;
}

void TFormDataInOut::TableExport() {
    // Answers given in an earlier run must not carry over into this one.
    yesToAll_ = noToAll_ = false;
    const int count = ListViewSource->Items().Count();
    const auto format = static_cast<exchange::TPayExportFormat>(std::max(0, FilterComboBoxOutStyle->ItemIndex()));
    // The gauge counts all rows of the list, so it also advances for rows without a tick.
    BeginTransfer("正在引出数据", count);
    try {
        for (int i = 0; i < count && !stop_; ++i) {
            vcl::TListItem* item = ListViewSource->Items()[i];
            const std::string table = item->SubItems()[0];
            const std::string path = WithSlash(DirectoryEditDataOut->Text()) + table + exchange::PayExportExtension(format);
            // stop_ is tested after the backup, since the question asked there can set it. A
            // failed backup skips this table and the run goes on.
            if (item->Checked() && BackupExistingFile(path) && !stop_) {
                try {
                    exchange::ExportPayTable(session_, table, item->Caption(), path, format,
                                             CheckBoxOnlyOne->Checked(), CheckBoxForbid->Checked());
                } catch (const EQvdError& e) {
                    // A table that cannot be written does not end the run by itself; the operator
                    // decides, and any answer but yes stops it.
                    if (vcl::MessageDlg(e.Message() + "\n" + WriteTrouble, vcl::mtInformation,
                                        {vcl::mbYes, vcl::mbNo}) != vcl::mrYes)
                        stop_ = true;
                }
            }
            pass_->Advance();
        }
    } catch (...) {
        // The window has to be enabled again before the exception leaves, or it could no longer be
        // used.
        EndTransfer();
        throw;
    }
    EndTransfer();
}

void TFormDataInOut::GroupExport() {
    const std::string folder = WithSlash(EditDirectory->Text());
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The folder itself is tested rather than the error code, so a folder that existed before is
    // as good as a new one.
    if (!fs::is_directory(folder)) {
        Info(FormatS("建立目录%s失败.", folder));
        return;
    }
    const std::string name = LabelFileName->Caption();
    const std::string path = folder + name;
    if (fs::exists(path)) {
        if (vcl::MessageDlg("该文件已存在,是否备份后覆盖它?", vcl::mtWarning, {vcl::mbYes, vcl::mbNo}) != vcl::mrYes)
            return;
        // The operator has just agreed, so the flag keeps BackupExistingFile from asking a second
        // time. noToAll_ may still be set from an earlier run and would make it skip the backup.
        yesToAll_ = true;
        noToAll_ = false;
        const bool kept = BackupExistingFile(path);
        yesToAll_ = false;
        // The reason has been shown already by BackupExistingFile.
        if (!kept) return;
    }
    BeginTransfer("正在引出数据", static_cast<int>(exchange::PayExchangeCatalogue().size()));
    try {
        exchange::WritePayGroupFile(session_, KindOf(RadioButtonYWOut, RadioButtonAllOut),
                                    std::max(0, ComboBoxKJQJ->ItemIndex()), CheckBoxOnlyOne->Checked(), path);
    } catch (const EQvdError& e) {
        // The progress form goes first, so that the message appears over a window that is enabled
        // again.
        EndTransfer();
        Info(e.Message());
        return;
    } catch (...) {
        EndTransfer();
        throw;
    }
    // Read now, because EndTransfer clears it.
    const bool stopped = stop_;
    EndTransfer();
    // A stopped export must not start the commands, which would work on an incomplete file.
    if (stopped) return;
    // The send command runs only after a compress command.
    const std::string prefix = name.substr(0, name.find('.'));
    if (base::Trim(EditYSCommand->Text()).empty()) return;
    RunGroupCommand(EditYSCommand->Text(), prefix);
    if (!base::Trim(EditCSCommand->Text()).empty()) RunGroupCommand(EditCSCommand->Text(), prefix);
}

// Shows the command with its parameters filled in and runs it only after a yes. A run that
// succeeds says nothing; not starting, still running after the time limit and a return value other
// than 0 each have their own message.
void TFormDataInOut::RunGroupCommand(const std::string& commandLine, const std::string& prefix) {
    const std::vector<std::string> words = exchange::CommandWords(commandLine, prefix);
    std::string shown;
    // The words are joined by single blanks for display only; the command is run from the list of
    // words.
    for (const std::string& w : words) shown += (shown.empty() ? "" : " ") + w;
    if (vcl::MessageDlg("将运行命令：\n" + shown, vcl::mtConfirmation, {vcl::mbYes, vcl::mbNo}) != vcl::mrYes)
        return;
    const exchange::TCommandOutcome outcome = exchange::RunCommandLine(words);
    if (!outcome.Started)
        Info("命令无法运行：\n" + shown);
    else if (outcome.TimedOut)
        Info("命令在10秒内没有结束，仍在运行：\n" + shown);
    else if (outcome.ExitCode != 0)
        Info("命令运行失败(返回值" + std::to_string(outcome.ExitCode) + ")：\n" + shown);
}

// The result tells whether the run should go on, not whether the table was imported: a refused or
// failed table gives true once the operator has been told.
bool TFormDataInOut::ImportOne(const std::string& table, const std::string& path) {
    if (!fs::exists(path))
        return vcl::MessageDlg(FormatS("指定文件%s不存在，确定继续吗？", path), vcl::mtInformation,
                               {vcl::mbOK, vcl::mbCancel}) == vcl::mrOk;
    common::exchange::TQvdFile file;
    try {
        file = exchange::CheckPayTableFile(session_, path);
    } catch (const EQvdError& e) {
        Info(e.Message());
        // An unusable file costs just this table, and the next one is tried.
        return true;
    }
    // Data with another code scheme is not imported whatever the answer; the question only decides
    // about the remaining files.
    if (!exchange::PaySchemeFits(session_, file)) {
        // The employee type table is measured against the type scheme, and the message for other
        // tables names the department scheme.
        const bool types = table == "GZ_ZYLX";
        std::string question = std::string(types ? "职工类型代码分级方案不兼容" : "部门代码分级方案不兼容") +
                               "，不能引入当前数据。\n引入数据分级方案为：" + file.Scheme + "，本账套分级方案为：" +
                               (types ? session_.TypeScheme : session_.DeptScheme) + "。\n确定继续引入其它数据吗？";
        return vcl::MessageDlg(question, vcl::mtInformation, {vcl::mbYes, vcl::mbNo}) == vcl::mrYes;
    }
    // Counts the company's rows in the table. An empty table is imported without a question, since
    // nothing would be replaced.
    const data::DataPacket rows = db_->Select("select count(*) sl from " + file.Tables.front().Name +
                                              " where gsdm=" + base::QuotedStr(session_.CompanyCode));
    if (!rows.Rows.empty() && wages::PacketValue(rows, 0, "sl").AsInteger() > 0) {
        // After "no to all" the tables that already hold data are passed over without asking,
        // while empty ones are still filled.
        if (noToAll_) return true;
        if (!yesToAll_) {
            const vcl::TModalResult answer =
                vcl::MessageDlg(" 指定数据已经存在，引入前，系统将自动删除这些数据，确定继续吗？", vcl::mtInformation,
                                {vcl::mbYes, vcl::mbNo, vcl::mbNoToAll, vcl::mbYesToAll});
            // The answer for all is stored first and then also applies to the present table.
            if (answer == vcl::mrNoToAll) noToAll_ = true;
            if (answer == vcl::mrNo || answer == vcl::mrNoToAll) return true;
            if (answer == vcl::mrYesToAll) yesToAll_ = true;
        }
    }
    try {
        exchange::ImportPayTableFile(session_, file);
    } catch (const base::Exception& e) {
        // A failed import is reported, and the run continues with the next table.
        Info(e.Message());
    }
    return true;
}

void TFormDataInOut::TableImport() {
    yesToAll_ = noToAll_ = false;
    const int count = ListViewDataIn->Items().Count();
    BeginTransfer("正在引入数据", count);
    try {
        for (int i = 0; i < count && !stop_; ++i) {
            vcl::TListItem* item = ListViewDataIn->Items()[i];
            // Rows without a tick are passed over by the short circuit; false from ImportOne is
            // the operator's wish to end the run.
            if (item->Checked() &&
                !ImportOne(item->Caption(), WithSlash(DirectoryEditDataIn->Text()) + item->Caption() + ".qvd"))
                break;
            pass_->Gauge1->SetPosition(i + 1);
        }
    } catch (...) {
        EndTransfer();
        throw;
    }
    EndTransfer();
}

// Handles the ticked companies one after another: check the file, compare the scheme, ask about
// data already there, import what was agreed. The answers for all are reset once at the start and
// so hold across all companies of the run.
void TFormDataInOut::GroupImport() {
    yesToAll_ = noToAll_ = false;
    const std::string file = GroupFile(true);
    const int month = std::max(0, ComboBoxYRKJQJ->ItemIndex());
    for (int i = 0; i < ListViewInGS->Items().Count(); ++i) {
        vcl::TListItem* item = ListViewInGS->Items()[i];
        if (!item->Checked()) continue;
        const std::string path = WithSlash(item->Caption()) + file;
        if (!fs::exists(path)) {
            Info("文件不存在!");
            // A missing file ends the whole run, whereas a file that fails its checks only skips
            // its company.
            return;
        }
        common::exchange::TQvdFile qvd;
        try {
            // The expected company name and month are passed along, so they are compared again at
            // import time and not just when the hints were built.
            qvd = exchange::CheckPayGroupFile(session_, path, item->SubItems()[0], month);
        } catch (const EQvdError& e) {
            Info(e.Message());
            continue;
        }
        // The type scheme stands before the first comma: "2-2,3-2" gives "2-2". Without a comma
        // the whole text is taken.
        const std::string scheme = qvd.Header.Schemes.substr(0, qvd.Header.Schemes.find(','));
        // Unlike the import of single tables, a scheme that does not fit can be accepted here; any
        // answer but yes skips the company.
        if (!common::exchange::SchemeFits(scheme, session_.TypeScheme) &&
            vcl::MessageDlg("职员类型分级方案不兼容，引入数据：" + scheme + "，本账套：" + session_.TypeScheme +
                                "。\n如果引入，可能出现汇总错误，确定继续吗？",
                            vcl::mtInformation, {vcl::mbYes, vcl::mbNo}) != vcl::mrYes)
            continue;
        // A block whose rows the member has for the month already is replaced only when the
        // operator agrees.
        const auto [from, to] = exchange::PayMonthDates(session_, month);
        std::vector<common::exchange::TQvdTable> kept;
        for (const common::exchange::TQvdTable& table : qvd.Tables) {
            // Only tables with a field ffDate can be narrowed to the month; for the others, all
            // rows of the company count.
            bool dated = false;
            for (const std::string& field : table.Fields) dated = dated || base::SameText(field, "ffDate");
            // Asks with the code from the company's row in the list, not with the code of the
            // session.
            std::string sql = "select count(*) sl from " + table.Name + " where gsdm=" + base::QuotedStr(item->SubItems()[1]);
            if (dated)
                sql += month == 0 ? " and ffDate<" + base::QuotedStr(from)
                                  : " and ffDate between " + base::QuotedStr(from) + " and " + base::QuotedStr(to);
            // A block without rows is not counted in the database and is kept without a question.
            const data::DataPacket present = table.Rows.empty() ? data::DataPacket() : db_->Select(sql);
            bool take = true;
            if (!present.Rows.empty() && wages::PacketValue(present, 0, "sl").AsInteger() > 0) {
                // "No to all" leaves out the blocks that already have rows; blocks new to the
                // company are still imported.
                if (noToAll_) {
                    take = false;
                } else if (!yesToAll_) {
                    const vcl::TModalResult answer = vcl::MessageDlg(
                        FormatS("该公司该月份内%s的数据已存在,继续引入将会覆盖已引入的数据!\r\r继续引入吗?", table.Name),
                        vcl::mtInformation, {vcl::mbYes, vcl::mbNo, vcl::mbNoToAll, vcl::mbYesToAll});
                    if (answer == vcl::mrNoToAll) noToAll_ = true;
                    if (answer == vcl::mrYesToAll) yesToAll_ = true;
                    take = answer == vcl::mrYes || answer == vcl::mrYesToAll;
                }
            }
            if (take) kept.push_back(table);
        }
        // From here on the file holds just the agreed blocks, so the import cannot touch the
        // others.
        qvd.Tables = kept;
        // Begun for each company after its questions have been answered, with the company's name
        // in the caption.
        BeginTransfer("正在引入[" + item->SubItems()[0] + "]数据", 1);
        try {
            exchange::ImportPayGroupFile(session_, item->SubItems()[1], qvd, month);
        } catch (const base::Exception& e) {
            // The failure ends this company's transfer, and the next ticked company follows.
            EndTransfer();
            Info(e.Message());
            continue;
        }
        EndTransfer();
    }
}

void OpenPayrollDataExchange() {
    // The right is checked before anything else, so it is also needed to bring back a window that
    // is already open.
    if (!HasAnyRight({FunctionRightIndex("(工资)数据引入引出")}, "对不起,您没有引入引出的权限!")) return;
    // Found by the name the constructor sets, which keeps the program to one such window.
    if (vcl::TCustomForm* open = vcl::Screen->FindForm("FormDataInOut")) {
        // A minimised window has to be restored first, or bringing it to the front would not show
        // its contents.
        if (auto* form = dynamic_cast<vcl::TForm*>(open); form && form->WindowState() == vcl::wsMinimized)
            form->SetWindowState(vcl::wsNormal);
        open->Show();
        open->BringToFront();
        return;
    }
    const TPaySession& s = Session();
    // Filled when the window opens; the constructor adds the database and the stop test.
    exchange::TPayExchangeSession session;
    session.Connection = TDataModuleClient::Instance().ClientDataSetStaticGart.RemoteServer();
    session.CompanyCode = s.gvGSDM;
    session.AccountSetName = s.gvZTMC;
    session.UnitCode = s.gvHSDWDM;
    session.Year = s.gvFFND;
    session.TypeScheme = s.gvLXFJ;
    session.DeptScheme = s.gvBMBMFA;
    session.Category = s.gvLBDM;
    // Stays in use when the company has no row in PubGszl or the query fails, so the export folder
    // always has a name to start from.
    std::string name = s.gvZTMC;
    try {
        const data::DataPacket company = reports::ReportDatabase().Select("select gsdm,gsqc from PubGszl where gsdm=" +
                                                         base::QuotedStr(s.gvGSDM));
        if (!company.Rows.empty()) name = wages::PacketText(company, 0, "gsqc");
    } catch (const base::Exception&) {
        // The account-set name names the folder then.
    }
    (new TFormDataInOut(vcl::Application->MainForm(), session, name))->Show();
}

void RegisterPayrollExchangeOpeners() {
    RegisterOpener("OpenPayrollDataExchange", [] { OpenPayrollDataExchange(); });
}

}  // namespace paydesk
