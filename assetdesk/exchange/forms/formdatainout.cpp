/*
 * Runs the window that moves asset data between the account set's database and exchange files. Its
 * four tabs import and export single tables, or one file per company and period; one button serves
 * them all, and DataInClick picks the transfer by the active tab. BeginTransfer disables the
 * window and shows the progress window, EndTransfer undoes both, and every path out of a transfer
 * in between has to reach it. The flag stop_ ends a running transfer: the loops here test it, and
 * the session's Stopped callback passes it on to the transfer code.
 */
#include "assetdesk/exchange/forms/formdatainout.h"

#include <filesystem>
#include <fstream>

#include "assetdesk/exchange/forms/formdataintable.h"
#include "assetdesk/session/datamoduleconnect.h"
#include "assetdesk/session/functionrights.h"
#include "assetdesk/session/openers.h"
#include "assetdesk/session/operationlog.h"
#include "assetdesk/session/session.h"
#include "assetdesk/session/sysoptions.h"
#include "common/controls/programfolder.h"
#include "common/formdatapass.h"
#include "common/session/datamodulepubvexo.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"
#include "platform/win/shell.h"

namespace assetdesk::exchange {

namespace fs = std::filesystem;

namespace {

constexpr const char* FileTypeEntry = "VuzaRodi标准数据文件(*.qvd)";

void Info(const std::string& text) {
    vcl::MessageDlg(text, vcl::mtInformation, {vcl::mbOK});
}

// Only the first %s is replaced, and the value is inserted as plain text, so a percent sign in a
// path does no harm. A pattern without %s comes back unchanged.
std::string FormatS(std::string pattern, const std::string& value) {
    if (const auto at = pattern.find("%s"); at != std::string::npos) pattern.replace(at, 2, value);
    return pattern;
}

// An empty folder stays empty, which keeps the path relative; adding a slash would turn it into
// the root folder.
std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The position in the list is the period number: 0 is the start of the year and 1 to 12 are the
// months. Period relies on this, so no other entry may be put in between.
void FillPeriods(vcl::TComboBox* combo, const std::string& year) {
    combo->Items().Add(year + "年初");
    for (int m = 1; m <= 12; ++m) {
        char text[16];
        std::snprintf(text, sizeof text, " - %02d", m);
        combo->Items().Add(year + text);
    }
    combo->SetItemIndex(0);
}

vcl::TListColumn* AddColumn(vcl::TListView* list, const char* caption, int width) {
    vcl::TListColumn* c = list->Columns().Add();
    c->SetCaption(caption);
    c->SetWidth(width);
    return c;
}

}  // namespace

TFormDataInOut::TFormDataInOut(vcl::TComponent* owner, const TTransferSession& session,
                               bool groupSet)
    : vcl::TForm(owner), session_(session), groupSet_(groupSet) {
    // The window becomes an MDI child only when the main form owns it; with another owner it keeps
    // the default form style.
    if (owner && owner == vcl::Application->MainForm()) SetFormStyle(vcl::fsMDIChild);
    SetName("FormDataInOut");
    SetCaption("数据引入引出");
    SetClientWidth(560);
    SetClientHeight(426);
    // The callback reads stop_ at the moment it is called. It holds a pointer to this form, so no
    // copy of the session may be used after the form is gone.
    session_.Stopped = [this] { return stop_; };
    PageControlInOut =
        vcl::Place<vcl::TPageControl>(this, this, "PageControlInOut", 6, 6, 548, 344);
    auto page = [this](const char* name, const char* caption) {
        auto* sheet = new vcl::TTabSheet(this);
        sheet->SetName(name);
        sheet->SetPageControl(PageControlInOut);
        sheet->SetCaption(caption);
        return sheet;
    };
    TabSheetIn = page("TabSheetIn", " 数据引入 ");
    TabSheetInGS = page("TabSheetInGS", "数据引入(集团公司)");
    TabSheetOut = page("TabSheetOut", " 数据引出 ");
    TabSheetOutGS = page("TabSheetOutGS", "数据引出(集团公司)");
    // A group set sees the company import and any other set the company export: the single
    // companies write the files that the group collects.
    TabSheetInGS->SetTabVisible(groupSet_);
    TabSheetOutGS->SetTabVisible(!groupSet_);
    PageControlInOut->OnChange = [this](vcl::TObject*) { PageChanged(); };

    BitBtnDataIn = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnDataIn", "引入(&I)", 150, 356,
                                                90, 30, [this] { DataInClick(); });
    BitBtnClose = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnClose", "关闭(&C)", 250, 356, 90,
                                               30, [this] { Close(); });
    BitBtnHelp = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnHelp", "帮助(&H)", 350, 356, 90,
                                              30, [] { vcl::Application->HelpContext(10380); });
    BitBtnMail = vcl::NewButton<vcl::TBitBtn>(this, this, "BitBtnMail", "邮件(&E)", 450, 356, 90,
                                              30, [] { win::ShellOpen("mailto:"); });
    BuildImportPage();
    BuildGroupImportPage();
    BuildExportPage();
    BuildGroupExportPage();
    // The tab is chosen only after all pages are built, because PageChanged uses the start button
    // and, for this tab, the file list and its filter box.
    PageControlInOut->SetActivePage(TabSheetIn);

    // The folder and the two commands are kept for the next opening, and the log row begun in the
    // constructor is closed. caFree lets the form delete itself, which suits OpenDataInOut, since
    // that creates it with new and keeps no pointer.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
        WriteSysIniString("FormDataInOut", "EditDirectory", EditDirectory->Text());
        WriteSysIniString("FormDataInOut", "EditYSCommand", EditYSCommand->Text());
        WriteSysIniString("FormDataInOut", "EditCSCommand", EditCSCommand->Text());
        EndOperationLog(logRow_);
        action = vcl::caFree;
    };
    logRow_ = BeginOperationLog("数据引入引出");
    // The first filling is done by explicit calls, since the handlers for the group file name and
    // the folder check return early while their page is still being built.
    FillSourceList();
    MakeGroupFileName();
    ListImportFiles();
    CheckGroupImportFolders();
}

TFormDataInOut::~TFormDataInOut() = default;

// ---- Pages --------------------------------------------------------------------------------

void TFormDataInOut::BuildExportPage() {
    vcl::TTabSheet* p = TabSheetOut;
    vcl::PlaceLabel(this, p, 12, 14, "输出文件路径(&P)");
    DirectoryEditDataOut =
        vcl::Place<vcl::TEdit>(this, p, "DirectoryEditDataOut", 120, 10, 400, 22);
    DirectoryEditDataOut->SetText(common::ProgramFolder());
    vcl::PlaceLabel(this, p, 12, 44, "文件类型(&S)");
    FilterComboBoxOutStyle =
        vcl::Place<vcl::TComboBox>(this, p, "FilterComboBoxOutStyle", 120, 40, 250, 22);
    FilterComboBoxOutStyle->Items().Add(FileTypeEntry);
    FilterComboBoxOutStyle->SetItemIndex(0);
    RadioGroupStyle =
        vcl::Place<vcl::TRadioGroup>(this, p, "RadioGroupStyle", 12, 72, 120, 110, " 数据类型(&Y)");
    for (const char* item : {" 基础资料 ", " 业务数据 ", " 所有数据 "})
        RadioGroupStyle->Items().Add(item);
    RadioGroupStyle->SetItemIndex(0);
    // The handler is set after the first choice is made, because FillSourceList needs
    // ListViewSource, which is only created on the next line.
    RadioGroupStyle->OnClick = [this](vcl::TObject*) { FillSourceList(); };
    ListViewSource = vcl::Place<vcl::TListView>(this, p, "ListViewSource", 144, 72, 376, 210);
    ListViewSource->SetViewStyle(vcl::vsReport);
    ListViewSource->SetCheckboxes(true);
    AddColumn(ListViewSource, "引出内容", 200);
    AddColumn(ListViewSource, "引出文件", 150);
    CheckBoxForbid = vcl::Place<vcl::TCheckBox>(this, p, "CheckBoxForbid", 12, 290, 200, 22,
                                                " 引出数据禁止修改");
}

void TFormDataInOut::BuildGroupExportPage() {
    vcl::TTabSheet* p = TabSheetOutGS;
    vcl::PlaceLabel(this, p, 12, 14, "月份");
    ComboBoxKJQJ = vcl::Place<vcl::TComboBox>(this, p, "ComboBoxKJQJ", 80, 10, 150, 22);
    ComboBoxKJQJ->SetStyle(vcl::csDropDownList);
    FillPeriods(ComboBoxKJQJ, session_.Year);
    ComboBoxKJQJ->OnChange = [this](vcl::TObject*) { MakeGroupFileName(); };
    auto radio = [&](const char* name, const char* caption, int top) {
        auto* r = vcl::Place<vcl::TRadioButton>(this, p, name, 260, top, 140, 22, caption);
        r->OnClick = [this](vcl::TObject*) { MakeGroupFileName(); };
        return r;
    };
    RadioButtonJCZLOut = radio("RadioButtonJCZLOut", "基础资料数据", 10);
    RadioButtonYWOut = radio("RadioButtonYWOut", "业务数据", 34);
    RadioButtonAllOut = radio("RadioButtonAllOut", "所有数据", 58);
    // Should this fire the click handler, MakeGroupFileName finds no label yet and returns; the
    // label is created below and filled at the end of the constructor.
    RadioButtonJCZLOut->SetChecked(true);
    vcl::PlaceLabel(this, p, 12, 94, "文件名:");
    LabelFileName = vcl::PlaceFixedLabel(this, p, "LabelFileName", 80, 94, 300, 18, "");
    auto edit = [&](const char* name, const char* caption, int top, const std::string& text) {
        vcl::PlaceLabel(this, p, 12, top + 4, caption);
        auto* e = vcl::Place<vcl::TEdit>(this, p, name, 80, top, 440, 22);
        e->SetText(text);
        return e;
    };
    // The default is the program folder plus the account set's name. BuildGroupImportPage proposes
    // folders of the same shape, with the company's full name, so both ends meet without typing
    // when the two names agree.
    EditDirectory =
        edit("EditDirectory", "文件路径", 120,
             ReadSysIniString("FormDataInOut", "EditDirectory",
                              WithSlash(common::ProgramFolder()) + session_.AccountSetName + "/"));
    EditYSCommand = edit("EditYSCommand", "压缩命令", 150,
                         ReadSysIniString("FormDataInOut", "EditYSCommand", ""));
    EditCSCommand = edit("EditCSCommand", "发送命令", 180,
                         ReadSysIniString("FormDataInOut", "EditCSCommand", ""));
    vcl::PlaceFixedLabel(this, p, "Label8", 12, 214, 510, 40,
                         "命令中，可以使用参数%1（表示文件名前缀，如 HZ199901等）\n例如：arj a "
                         "%1.arj %1.qvd");
    vcl::PlaceFixedLabel(
        this, p, "LabelTS", 12, 262, 510, 40,
        "引出文件保存在当前目录或所选目录下以公司全称命名的目录中，请不要更改该目录名。");
}

void TFormDataInOut::BuildImportPage() {
    vcl::TTabSheet* p = TabSheetIn;
    vcl::PlaceLabel(this, p, 12, 14, "文件路径(&P)");
    DirectoryEditDataIn = vcl::Place<vcl::TEdit>(this, p, "DirectoryEditDataIn", 100, 10, 420, 22);
    DirectoryEditDataIn->SetText(common::ProgramFolder());
    // The list follows the folder only when the field is left, so half-typed paths are not
    // searched.
    DirectoryEditDataIn->OnExit = [this](vcl::TObject*) { ListImportFiles(); };
    vcl::PlaceLabel(this, p, 12, 44, "文件类型(&S)");
    FilterComboBoxDataIn =
        vcl::Place<vcl::TComboBox>(this, p, "FilterComboBoxDataIn", 100, 40, 250, 22);
    FilterComboBoxDataIn->Items().Add(FileTypeEntry);
    FilterComboBoxDataIn->SetItemIndex(0);
    FilterComboBoxDataIn->OnChange = [this](vcl::TObject*) { ListImportFiles(); };
    ListViewDataIn = vcl::Place<vcl::TListView>(this, p, "ListViewDataIn", 12, 72, 508, 210);
    ListViewDataIn->SetViewStyle(vcl::vsReport);
    ListViewDataIn->SetCheckboxes(true);
    AddColumn(ListViewDataIn, "引入文件", 150);
    AddColumn(ListViewDataIn, "引入文件内容", 250);
    ListViewDataIn->OnSelectItem = [this](vcl::TObject*, vcl::TListItem* item, bool selected) {
        if (!selected || !item) return;
        const std::string path = WithSlash(DirectoryEditDataIn->Text()) + item->Caption() + ".qvd";
        std::error_code ec;
        const auto size = fs::file_size(path, ec);
        std::ifstream in(path, std::ios::binary);
        std::string first;
        // Only the first line is read, so selecting a large file stays quick. getline stops at the
        // line feed and leaves the carriage return of the CR LF, which has to go before the text
        // is shown.
        std::getline(in, first);
        if (!first.empty() && first.back() == '\r') first.pop_back();
        // The company is what follows the equals sign. In a line without one, find gives npos,
        // npos + 1 wraps to 0 and the whole line is shown.
        const std::string company = base::GbkToUtf8(first.substr(first.find('=') + 1));
        // The size is rounded down to whole KB and one is added, so 2500 bytes show as 3KB and a
        // tiny file never shows as 0KB.
        LabelInMessage->SetCaption(company + ",数据量:" + std::to_string(size / 1024 + 1) + "KB");
    };
    LabelInMessage = vcl::PlaceFixedLabel(this, p, "LabelInMessage", 12, 290, 508, 20, "");
}

void TFormDataInOut::BuildGroupImportPage() {
    vcl::TTabSheet* p = TabSheetInGS;
    ListViewInGS = vcl::Place<vcl::TListView>(this, p, "ListViewInGS", 12, 10, 330, 200);
    ListViewInGS->SetViewStyle(vcl::vsReport);
    ListViewInGS->SetCheckboxes(true);
    AddColumn(ListViewInGS, "所在目录", 180);
    AddColumn(ListViewInGS, "引入公司", 140);
    // This column has no width, so the operator does not see it. It holds the company code, the
    // second sub-item, which GroupImport passes on when it replaces the rows.
    AddColumn(ListViewInGS, "", 0);
    vcl::PlaceLabel(this, p, 356, 14, "月份");
    ComboBoxYRKJQJ = vcl::Place<vcl::TComboBox>(this, p, "ComboBoxYRKJQJ", 390, 10, 140, 22);
    ComboBoxYRKJQJ->SetStyle(vcl::csDropDownList);
    FillPeriods(ComboBoxYRKJQJ, session_.Year);
    ComboBoxYRKJQJ->OnChange = [this](vcl::TObject*) { CheckGroupImportFolders(); };
    auto radio = [&](const char* name, const char* caption, int top) {
        auto* r = vcl::Place<vcl::TRadioButton>(this, p, name, 356, top, 150, 22, caption);
        r->OnClick = [this](vcl::TObject*) { CheckGroupImportFolders(); };
        return r;
    };
    RadioButtonJCZLIn = radio("RadioButtonJCZLIn", "基础资料数据", 44);
    RadioButtonYWIn = radio("RadioButtonYWIn", "业务数据", 68);
    RadioButtonAllIn = radio("RadioButtonAllIn", "所有数据", 92);
    RadioButtonJCZLIn->SetChecked(true);
    MemoHint = vcl::Place<vcl::TMemo>(this, p, "MemoHint", 12, 220, 518, 86);
    MemoHint->SetReadOnly(true);
    // Other sets do not show this tab, so the company query is spared and the list stays empty;
    // the loops over it then do nothing.
    if (!groupSet_) return;
    data::TClientDataSet companies;
    try {
        common::BindToProvider(companies, session_.Connection, "ProviderStaticDosk");
        companies.SetData(companies.DataRequest(data::Variant("select gsdm,gsqc from PubGszl")));
    } catch (const std::exception&) {
        // A failed query is reported but does not keep the window from opening; the other tabs can
        // still be used.
        Info("打开数据集失，请重试.");
        return;
    }
    for (companies.First(); !companies.Eof(); companies.Next()) {
        vcl::TListItem* item = ListViewInGS->Items().Add();
        const std::string name = common::FieldText(companies, "gsqc");
        item->SetCaption(WithSlash(common::ProgramFolder()) + name + "/");
        item->SubItems().Add(name);
        item->SubItems().Add(common::FieldText(companies, "gsdm"));
        // The tick is provisional: CheckGroupImportFolders, called at the end of the constructor,
        // sets it again by what it finds in the folder.
        item->SetChecked(true);
    }
}

void TFormDataInOut::PageChanged() {
    const vcl::TTabSheet* active = PageControlInOut->ActivePage();
    const bool out = active == TabSheetOut || active == TabSheetOutGS;
    BitBtnDataIn->SetCaption(out ? "引出(&O)" : "引入(&I)");
    // Listing again whenever the tab comes up shows files that were exported from this window a
    // moment ago.
    if (active == TabSheetIn) ListImportFiles();
}

void TFormDataInOut::FillSourceList() {
    ListViewSource->Items().Clear();
    const int kind = RadioGroupStyle->ItemIndex();
    const auto& catalogue = ExchangeCatalogue();
    for (int i = 0; i < static_cast<int>(catalogue.size()); ++i) {
        const bool business = i >= FirstBusinessEntry;
        // The index follows the order of the radio items: 0 keeps the entries 0 to 9, 1 keeps 10
        // to 14, and 2 passes both tests and keeps all fifteen.
        if ((kind == 0 && business) || (kind == 1 && !business)) continue;
        vcl::TListItem* item = ListViewSource->Items().Add();
        item->SetCaption(catalogue[i].Label);
        item->SubItems().Add(catalogue[i].Table);
        item->SetChecked(true);
    }
}

TQvdGroupKind TFormDataInOut::GroupKind(bool import) const {
    if (import ? RadioButtonYWIn->Checked() : RadioButtonYWOut->Checked())
        return TQvdGroupKind::Business;
    if (import ? RadioButtonAllIn->Checked() : RadioButtonAllOut->Checked())
        return TQvdGroupKind::All;
    // Basic data is also the answer when none of the radio buttons is checked.
    return TQvdGroupKind::Basic;
}

int TFormDataInOut::Period(bool import) const {
    // A combo box without a selection has the index -1, which is taken as period 0, the start of
    // the year.
    return std::max(0, (import ? ComboBoxYRKJQJ : ComboBoxKJQJ)->ItemIndex());
}

// GroupExport takes the file name from this label, so every change of period or kind has to come
// through here. The session's year must be numeric text, since std::stoi throws on anything else.
void TFormDataInOut::MakeGroupFileName() {
    if (!LabelFileName) return;  // the page is being built
    LabelFileName->SetCaption(
        GroupFileName(GroupKind(false), std::stoi(session_.Year), Period(false)));
}

void TFormDataInOut::ListImportFiles() {
    ListViewDataIn->Items().Clear();
    if (FilterComboBoxDataIn->ItemIndex() != 0) return;
    // With the error code a missing or unreadable folder gives an empty list instead of an
    // exception, so a mistyped path only leaves the list empty.
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(DirectoryEditDataIn->Text(), ec))
        if (entry.is_regular_file() && base::SameText(entry.path().extension().string(), ".qvd"))
            names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so the names are sorted to keep the list, and with
    // it the import order, the same each time.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string base = name.substr(0, name.find('.'));
        // Names that are no catalogue table are left out, which also keeps group files such as
        // SYZL200105.qvd off the single table list.
        const int entry = ExchangeEntryOf(base);
        if (entry < 0 || !base::SameText(ExchangeCatalogue()[entry].Table, base)) continue;
        vcl::TListItem* item = ListViewDataIn->Items().Add();
        item->SetCaption(base);
        item->SubItems().Add(ExchangeCatalogue()[entry].Label);
        item->SetChecked(true);
    }
}

// ---- Transfers -----------------------------------------------------------------------------

void TFormDataInOut::DataInClick() {
    // The last branch stands for the group import tab without testing for it, so a fifth tab would
    // need its own branch before it.
    const vcl::TTabSheet* active = PageControlInOut->ActivePage();
    if (active == TabSheetOut)
        TableExport();
    else if (active == TabSheetOutGS)
        GroupExport();
    else if (active == TabSheetIn)
        TableImport();
    else
        GroupImport();
}

// The window is disabled because messages are handled while a transfer runs and the start button
// could otherwise begin a second one. Clearing stop_ first keeps a break of the last run from
// ending this one. Each call needs one EndTransfer, which deletes the progress window.
void TFormDataInOut::BeginTransfer(const std::string& caption, int maximum) {
    SetEnabled(false);
    stop_ = false;
    pass_ = new common::TFormDataPass(this, stop_, "中断操作可能导致数据不完整!你确定这样做吗?");
    pass_->SetCaption(caption);
    pass_->Gauge1->SetMax(maximum);
    pass_->Show();
}

// The close question is taken off before the progress window is deleted, so the normal end does
// not ask about breaking off. stop_ is cleared here as well: a caller that wants to know whether
// the run was stopped must read it before.
void TFormDataInOut::EndTransfer() {
    SetEnabled(true);
    stop_ = false;
    if (pass_) {
        pass_->OnCloseQuery = nullptr;
        delete pass_;
        pass_ = nullptr;
    }
}

// True lets the caller go on, which includes a path that does not exist yet; false means the file
// must not be written. askAll adds the two answers for the whole run, which make sense only where
// several files are written.
bool TFormDataInOut::BackupExistingFile(const std::string& path, bool askAll) {
    if (!fs::exists(path) || noToAll_) return true;
    if (!yesToAll_) {
        const vcl::TModalResult answer = vcl::MessageDlg(
            FormatS("%s文件已存在,是否备份后覆盖它?", path), vcl::mtWarning,
            askAll ? vcl::TMsgDlgButtons{vcl::mbYes, vcl::mbNo, vcl::mbNoToAll, vcl::mbYesToAll}
                   : vcl::TMsgDlgButtons{vcl::mbYes, vcl::mbNo});
        if (answer == vcl::mrNoToAll) {
            // Although true is returned, TableExport tests stop_ right after the call, so this
            // file is not written and the loop ends.
            noToAll_ = true;
            stop_ = true;
            return true;
        }
        if (answer == vcl::mrNo) return !askAll ? false : true;
        if (answer == vcl::mrYesToAll) yesToAll_ = true;
    }
    fs::path backup = path;
    // The extension is replaced, not added: FA_KP.qvd becomes FA_KP.bak. The older backup is
    // removed first, so only one is kept, and the check below looks at the outcome of the rename
    // alone.
    backup.replace_extension(".bak");
    std::error_code ec;
    fs::remove(backup, ec);
    fs::rename(path, backup, ec);
    if (ec) {
        vcl::MessageDlg("更改文件名时出错,请检查该文件是否正被其他程序使用。", vcl::mtError,
                        {vcl::mbOK});
        return false;
    }
    return true;
}

void TFormDataInOut::TableExport() {
    // The answers for all files hold for one run only, so they are cleared before the first
    // question.
    yesToAll_ = noToAll_ = false;
    const int count = ListViewSource->Items().Count();
    BeginTransfer("正在引出数据", count);
    try {
        for (int i = 0; i < count && !stop_; ++i) {
            vcl::TListItem* item = ListViewSource->Items()[i];
            const std::string table = item->SubItems()[0];
            const std::string path = WithSlash(DirectoryEditDataOut->Text()) + table + ".qvd";
            // The order of the tests matters: an unchecked table must not bring up the backup
            // question, and stop_ is tested again because that question can set it.
            if (item->Checked() && BackupExistingFile(path, true) && !stop_) {
                try {
                    WriteQvdTableFile(session_, table, path, CheckBoxForbid->Checked());
                } catch (const EQvdError& e) {
                    // What the format cannot carry, or a disk that refuses the file: the
                    // operator decides whether the other tables go on.
                    if (vcl::MessageDlg(
                            std::string(e.what()) +
                                "\n写文件时出错(检查磁盘是否为只读、被损坏、指定目录不存在等)"
                                "，确定继续吗？",
                            vcl::mtInformation, {vcl::mbYes, vcl::mbNo}) != vcl::mrYes)
                        stop_ = true;
                }
            }
            // Unchecked and failed tables advance the gauge too, since its maximum is the number
            // of rows in the list.
            pass_->Advance();
        }
    } catch (...) {
        // Errors other than EQvdError end the whole export. The progress window is closed and the
        // form enabled again before the error travels on; otherwise the form would stay locked.
        EndTransfer();
        throw;
    }
    EndTransfer();
}

void TFormDataInOut::GroupExport() {
    const std::string folder = WithSlash(std::string(base::Trim(EditDirectory->Text())));
    std::error_code ec;
    // Missing parent folders are created as well. The error code is not looked at, because the
    // directory test that follows decides, and it also accepts a folder that was already there.
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder)) {
        Info(FormatS("建立目录%s失败.", folder));
        return;
    }
    const std::string name = LabelFileName->Caption();
    const std::string path = folder + name;
    if (fs::exists(path)) {
        if (vcl::MessageDlg("该文件已存在,是否备份后覆盖它?", vcl::mtWarning,
                            {vcl::mbYes, vcl::mbNo}) != vcl::mrYes)
            return;
        // The operator has just agreed, so this keeps BackupExistingFile from asking a second
        // time. It is put back at once so that the answer covers this file only.
        yesToAll_ = true;
        const bool kept = BackupExistingFile(path, false);
        yesToAll_ = false;
        if (!kept) return;
    }
    BeginTransfer("正在引出数据", 15);
    // The callback goes into a copy because it uses pass_, which is null again after EndTransfer;
    // the form's own session must not keep it.
    TTransferSession session = session_;
    session.TableDone = [this](int entry) {
        // The gauge runs to 15, the size of the catalogue, and entry numbers start at 0: entry 14
        // gives 15. A business export therefore begins at 11, and one of basic data ends at 10.
        // Handling messages here lets the progress window react while the file is being written.
        pass_->Gauge1->SetPosition(entry + 1);
        vcl::Application->ProcessMessages();
    };
    try {
        WriteQvdGroupFile(session, GroupKind(false), Period(false), path);
    } catch (const EQvdError& e) {
        EndTransfer();
        Info(std::string(e.what()) +
             "\n写文件时出错(检查磁盘是否为只读、被损坏、指定目录不存在等)，确定继续吗？");
        return;
    } catch (...) {
        EndTransfer();
        throw;
    }
    // Read before EndTransfer, which clears the flag. A stopped export must not go on to the
    // commands below.
    const bool stopped = stop_;
    EndTransfer();
    if (stopped) return;
    // The send command runs only after a compress command.
    const std::string prefix = name.substr(0, name.find('.'));
    if (base::Trim(EditYSCommand->Text()).empty()) return;
    RunGroupCommand(EditYSCommand->Text(), prefix);
    if (!base::Trim(EditCSCommand->Text()).empty()) RunGroupCommand(EditCSCommand->Text(), prefix);
}

// A command runs only after the operator has seen it, as a program with its arguments.
void TFormDataInOut::RunGroupCommand(const std::string& commandLine, const std::string& prefix) {
    // The words that are shown are the very list that is run, joined by blanks, so the operator
    // confirms what will start and not the text as it was typed.
    const std::vector<std::string> words = CommandWords(commandLine, prefix);
    std::string shown;
    for (const std::string& w : words) shown += (shown.empty() ? "" : " ") + w;
    if (vcl::MessageDlg("将运行命令：\n" + shown, vcl::mtConfirmation, {vcl::mbYes, vcl::mbNo}) !=
        vcl::mrYes)
        return;
    const TCommandOutcome outcome = RunCommandLine(words);
    // The outcomes are tested in this order because an exit code means something only for a
    // program that has started and ended. Success brings up no message.
    if (!outcome.Started)
        Info("命令无法运行：\n" + shown);
    else if (outcome.TimedOut)
        Info("命令在10秒内没有结束，仍在运行：\n" + shown);
    else if (outcome.ExitCode != 0)
        Info("命令运行失败(返回值" + std::to_string(outcome.ExitCode) + ")：\n" + shown);
}

// The result tells whether the whole run goes on, not whether the table was imported: OK for a
// missing file skips it and still returns true. For an existing file the modal dialog does the
// work, and its Abort ends the run.
bool TFormDataInOut::ImportOne(const std::string& table, const std::string& folder) {
    const std::string path = folder + table + ".qvd";
    if (!fs::exists(path))
        return vcl::MessageDlg(FormatS("指定文件%s不存在，确定继续吗？", path), vcl::mtInformation,
                               {vcl::mbOK, vcl::mbCancel}) == vcl::mrOk;
    TFormdataINTable dialog(nullptr, session_, table, path);
    dialog.ShowModal();
    return !dialog.Abort();
}

void TFormDataInOut::TableImport() {
    yesToAll_ = noToAll_ = false;
    SetEnabled(false);
    const std::string folder = WithSlash(DirectoryEditDataIn->Text());
    // The card items first: the card table's columns follow them.
    bool goOn = true;
    for (int i = 0; i < ListViewDataIn->Items().Count() && goOn; ++i) {
        vcl::TListItem* item = ListViewDataIn->Items()[i];
        if (!base::SameText(item->Caption(), "FA_KPJG") || !item->Checked()) continue;
        goOn = ImportOne("FA_KPJG", folder);
        // The file is tested again because ImportOne also returns true for a missing file that was
        // skipped, and then there are no new card items to rebuild columns from.
        if (goOn && fs::exists(folder + "FA_KPJG.qvd")) {
            try {
                RebuildCardItemColumns(session_);
            } catch (const EQvdError& e) {
                Info(e.what());
                // Without the rebuilt columns the card table would not match its items, so the
                // remaining tables are not imported either.
                goOn = false;
            }
        }
    }
    for (int i = 0; i < ListViewDataIn->Items().Count() && goOn; ++i) {
        vcl::TListItem* item = ListViewDataIn->Items()[i];
        // The card items were dealt with in the first loop and must not be imported twice.
        if (base::SameText(item->Caption(), "FA_KPJG") || !item->Checked()) continue;
        goOn = ImportOne(base::UpperCase(item->Caption()), folder);
    }
    SetEnabled(true);
}

void TFormDataInOut::CheckGroupImportFolders() {
    if (!MemoHint) return;  // the page is being built
    MemoHint->Lines().Clear();
    MemoHint->Lines().Add("提示信息:");
    bool complaint = false;
    char pp[3];
    std::snprintf(pp, sizeof pp, "%02d", Period(true));
    const std::string file = GroupFileName(GroupKind(true), std::stoi(session_.Year), Period(true));
    // Every company's folder is checked and the ticks are set by the result. This runs on each
    // change of period or kind and overwrites ticks the operator made by hand.
    for (int i = 0; i < ListViewInGS->Items().Count(); ++i) {
        vcl::TListItem* item = ListViewInGS->Items()[i];
        const std::string path = WithSlash(item->Caption()) + file;
        if (!fs::exists(path)) {
            MemoHint->Lines().Add(item->Caption() + "目录或文件" + file + "不存在!");
            item->SetChecked(false);
            complaint = true;
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        std::string first;
        std::getline(in, first);
        if (!first.empty() && first.back() == '\r') first.pop_back();
        // The whole first line has to match, such as 公司名称=华光机械厂 for the company 华光机械厂. That tells
        // a file in the wrong folder apart without reading it all; GroupImport checks the full
        // file later.
        const bool own = base::GbkToUtf8(first) == QvdCompanyNameKey + item->SubItems()[0];
        item->SetChecked(own);
        if (!own) {
            MemoHint->Lines().Add(item->Caption() + "目录内引入文件不是该公司数据");
            complaint = true;
        }
    }
    MemoHint->Lines().Add(complaint ? "你可以在上面列表内直接编辑公司资料所在目录"
                                    : "各目录及文件都存在且资料正确,引入可以开始.");
}

void TFormDataInOut::GroupImport() {
    yesToAll_ = noToAll_ = false;
    char pp[3];
    std::snprintf(pp, sizeof pp, "%02d", Period(true));
    const std::string file = GroupFileName(GroupKind(true), std::stoi(session_.Year), Period(true));
    for (int i = 0; i < ListViewInGS->Items().Count(); ++i) {
        vcl::TListItem* item = ListViewInGS->Items()[i];
        if (!item->Checked()) continue;
        const std::string path = WithSlash(item->Caption()) + file;
        // A missing file ends the whole run, while a file that is refused or does not fit skips
        // only its company.
        if (!fs::exists(path)) {
            Info("文件不存在!");
            return;
        }
        TQvdFile qvd;
        try {
            qvd = CheckQvdGroupFile(session_, path);
        } catch (const EQvdError& e) {
            Info(std::string(e.what()));
            continue;
        }
        // The file states its own company and period, and both must be the ones asked for. Year
        // 2001 and period 5 require "200105", whatever the file is called.
        if (qvd.Header.CompanyName != item->SubItems()[0] ||
            qvd.Header.Period != session_.Year + pp) {
            Info(FormatS("引入文件%s与要求的数据参数不一致，不能引入其数据。", path));
            continue;
        }
        // The four code schemes of the file against the set's.
        std::vector<std::string> schemes(4);
        // The line is cut at its commas: "2-2-2,1-3,1-3,2-2" gives four schemes. After the last
        // comma the length reaches past the end, and substr stops at the end of the text. If there
        // are fewer parts, the others stay empty.
        for (std::size_t at = 0, n = 0; n < 4; ++n) {
            const std::size_t comma = qvd.Header.Schemes.find(',', at);
            schemes[n] = qvd.Header.Schemes.substr(at, comma - at);
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        // Same order as in the file: category, usage state, ways of increase and decrease,
        // department. The middle two are fixed, while the outer two come from the account set; the
        // names below follow the same order.
        const std::string own[] = {session_.CategoryScheme, "1-3", "1-3", session_.DeptScheme};
        const char* names[] = {
            "资产类别代码分级方案不兼容，引入数据：", "使用状况分级方案不兼容，引入数据：",
            "增减方式分级方案不兼容，引入数据：", "部门代码分级方案不兼容，引入数据："};
        std::string unfit;
        for (int n = 0; n < 4; ++n)
            if (!SchemeFits(schemes[n], own[n]))
                unfit += std::string(names[n]) + schemes[n] + "，本账套：" + own[n] + "。\n";
        // All misfits are gathered into one question. They are a warning only: with Yes the file
        // is imported in spite of them.
        if (!unfit.empty() &&
            vcl::MessageDlg(unfit + "如果引入，可能出现汇总错误，确定继续吗？", vcl::mtInformation,
                            {vcl::mbYes, vcl::mbNo}) != vcl::mrYes)
            continue;
        BeginTransfer("正在引入[" + item->SubItems()[0] + "]数据", 1);
        try {
            // The code comes from the hidden list column. An error leaves the loop, so the
            // companies after this one are not imported, but the window is released first.
            ReplaceGroupRows(session_, item->SubItems()[1], qvd, Period(true));
        } catch (...) {
            EndTransfer();
            throw;
        }
        EndTransfer();
    }
}

void OpenDataInOut() {
    if (!HasAnyRight({83}, "对不起,你没有引入引出的权限。")) return;
    // Only one such window may be open; it is found by the name the constructor sets, so the two
    // texts have to stay the same.
    if (vcl::TCustomForm* open = vcl::Screen->FindForm("FormDataInOut")) {
        open->Show();
        return;
    }
    // The window works with the values as they are at this moment. Its period lists are filled
    // from the year given here, while the connection is passed as a pointer and has to outlive the
    // window.
    const TAssetSession& s = Session();
    TTransferSession session;
    session.Connection = &TDataModuleConnect::Instance().Connection();
    session.CompanyCode = s.GszCompanyCode;
    session.AccountSetName = s.GszAccountSetName;
    session.UnitCode = s.GszUnitCode;
    session.Year = s.GszCurrentYear;
    session.CategoryScheme = s.FszCategoryCodeRule;
    session.DeptScheme = s.GszDeptCodeRule;
    (new TFormDataInOut(vcl::Application->MainForm(), session, s.GblGroupSet))->Show();
}

// Only ties the command name to the function; the rights check and the creation of the window
// happen when the command is called.
void RegisterExchangeOpeners() {
    RegisterOpener("OpenDataInOut", OpenDataInOut);
}

}  // namespace assetdesk::exchange
