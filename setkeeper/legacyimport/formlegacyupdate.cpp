/*
 * Builds the two-stage window shared by the legacy imports and shows a run's progress in it. The
 * start button calls the derived window's StartImport, which is expected to call ShowUpdating
 * before the run and ShowFinished after it. During the run the prompt callbacks feed the log, the
 * file label and both bars. A stop request travels through cancelled_, which SectionEnded hands
 * back to the run, so it takes effect between sections.
 */
#include "setkeeper/legacyimport/formlegacyupdate.h"

#include "platform/base/paths.h"
#include "platform/vcl/place.h"
#include "setkeeper/legacyimport/legacyfiles.h"

namespace setkeeper::legacyimport {

TFormLegacyUpdate::TFormLegacyUpdate(vcl::TComponent* owner, bde::TDatabase& target,
                                     const char* name, const std::vector<std::string>& pages)
    : vcl::TForm(owner), target_(target) {
    SetName(name);
    SetCaption("数据升级");
    SetBorderStyle(vcl::bsDialog);
    SetBorderIcons({});
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 546, 330);
    Image1 = vcl::Place<vcl::TImage>(this, this, "Image1", 8, 8, 120, 280);
    Notebook1 = vcl::Place<vcl::TNotebook>(this, this, "Notebook1", 136, 0, 402, 300);
    // The notebook's own pages are dropped first, so that page indexes match the positions in
    // `pages`.
    Notebook1->Pages().Clear();
    for (const std::string& page : pages) Notebook1->Pages().Add(page);

    vcl::TWinControl* ready = Notebook1->Page(0);
    LabelMess = vcl::Place<vcl::TLabel>(
        this, ready, "LabelMess", 8, 8, 390, 48,
        "    下表列出了所有将升级的原版本软件数据，升级后，这些数据将\r\n全面覆盖当前账套的数据，"
        "升级前请确定当前账套的数据为空、或\r\n已经不再需要。");
    GroupBoxDBList =
        vcl::Place<vcl::TGroupBox>(this, ready, "GroupBoxDBList", 8, 60, 386, 190, "升级数据库列表(&L)");
    RxCheckListBox1 =
        vcl::Place<vcl::TCheckListBox>(this, GroupBoxDBList, "RxCheckListBox1", 8, 20, 370, 162);
    BitBtnStart = vcl::Place<vcl::TBitBtn>(this, ready, "BitBtnStart", 204, 260, 90, 28, "开始(&S)");
    BitBtnExit = vcl::Place<vcl::TBitBtn>(this, ready, "BitBtnExit", 304, 260, 90, 28, "退出(&X)");

    // The progress page is found by name because its position varies: it is index 1 in the default
    // list and 2 when a page stands between. The controls below need this index before any page is
    // shown by name.
    int updatingIndex = 0;
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i] == "Updating") updatingIndex = static_cast<int>(i);
    vcl::TWinControl* updating = Notebook1->Page(updatingIndex);
    Label6 = vcl::Place<vcl::TLabel>(this, updating, "Label6", 8, 8, 200, 16, "当前进度:");
    ProgressBarOne = vcl::Place<vcl::TProgressBar>(this, updating, "ProgressBarOne", 8, 26, 386, 16);
    Label7 = vcl::Place<vcl::TLabel>(this, updating, "Label7", 8, 48, 100, 16, "总体进度:");
    ProgressBarAll = vcl::Place<vcl::TProgressBar>(this, updating, "ProgressBarAll", 8, 66, 386, 16);
    Label2 = vcl::Place<vcl::TLabel>(this, updating, "Label2", 8, 88, 386, 16,
                                     "升级过程描述文件保存在: GL-UP.TXT");
    LabelName = vcl::Place<vcl::TLabel>(this, updating, "LabelName", 8, 108, 386, 16, "");
    MemoSave = vcl::Place<vcl::TMemo>(this, updating, "MemoSave", 8, 128, 386, 124);
    MemoSave->SetScrollBars(vcl::ssVertical);
    MemoSave->SetReadOnly(true);
    BitBtnCancel =
        vcl::Place<vcl::TBitBtn>(this, updating, "BitBtnCancel", 304, 260, 90, 28, "终止(&C)");
    // Shares its bounds with BitBtnCancel, so the two must not be visible together; ShowUpdating
    // and ShowFinished switch between them.
    BitBtnFinished =
        vcl::Place<vcl::TBitBtn>(this, updating, "BitBtnFinished", 304, 260, 90, 28, "完成(&F)");
    BitBtnFinished->SetVisible(false);

    Notebook1->SetPageIndex(0);
    // The buttons share handlers in pairs, and each handler tells its two buttons apart by the
    // sender.
    BitBtnStart->OnClick = [this](vcl::TObject* s) { BitBtnStartClick(s); };
    BitBtnExit->OnClick = [this](vcl::TObject* s) { BitBtnStartClick(s); };
    BitBtnCancel->OnClick = [this](vcl::TObject* s) { BitBtnCancelClick(s); };
    BitBtnFinished->OnClick = [this](vcl::TObject* s) { BitBtnCancelClick(s); };
}

// The folder is kept as given, and only the file search uses the mapped path. The list is rebuilt
// from scratch, so a second folder does not add to the first one's tables.
void TFormLegacyUpdate::SetLegacyFolder(const std::string& folder) {
    legacyFolder_ = folder;
    RxCheckListBox1->Items().Clear();
    for (const std::string& file :
         FindLegacyFiles(base::paths::MapWindowsPath(folder), "*.dbf"))
        RxCheckListBox1->Items().Add(file);
}

// Also clears a stop request left by an earlier run, which would otherwise end the new one after
// its first section. The overall bar counts sections, so ten sections give a range of 0 to 10.
void TFormLegacyUpdate::ShowUpdating(int sections, bool keepLog) {
    cancelled_ = false;
    Notebook1->SetActivePage("Updating");
    ProgressBarAll->SetMin(0);
    ProgressBarAll->SetMax(sections);
    ProgressBarAll->SetStep(1);
    ProgressBarAll->SetPosition(0);
    BitBtnCancel->SetVisible(true);
    BitBtnFinished->SetVisible(false);
    if (!keepLog) MemoSave->Clear();
    Repaint();
}

void TFormLegacyUpdate::ShowFinished() {
    // Pending clicks are handled while 终止 is still showing; afterwards they could land on 完成,
    // which lies in the same place and closes the window.
    vcl::Application->ProcessMessages();
    BitBtnCancel->SetVisible(false);
    BitBtnFinished->SetVisible(true);
}

void TFormLegacyUpdate::BitBtnStartClick(vcl::TObject* sender) {
    if (sender == BitBtnExit) {
        Close();
        return;
    }
    // A base::Exception from the import is shown and the window is put into its finished state, so
    // it can still be closed; other exception types pass through.
    try {
        StartImport();
    } catch (const base::Exception& error) {
        ShowFailure(error.what());
        ShowFinished();
    }
}

void TFormLegacyUpdate::BitBtnCancelClick(vcl::TObject* sender) {
    if (sender == BitBtnFinished) {
        Close();
        return;
    }
    if (!AskYes("升级过程被终止，确定终止吗？", true)) return;
    // Nothing is interrupted here: the flag is read when the current section ends.
    cancelled_ = true;
    BitBtnFinished->SetVisible(true);
    BitBtnCancel->SetVisible(false);
}

void TFormLegacyUpdate::LogAppended(const std::string& line) { MemoSave->Lines().Add(line); }

// Called for each file, so the row bar starts again with the new file's row count as its maximum.
void TFormLegacyUpdate::FileStarted(const std::string& path, std::size_t rows) {
    LabelName->SetCaption(path);
    ProgressBarOne->SetMin(0);
    ProgressBarOne->SetMax(static_cast<int>(rows));
    ProgressBarOne->SetPosition(0);
    ProgressBarOne->SetStep(1);
    Repaint();
}

// The bar moves by stored rows, so a file with skipped rows can end below its maximum until the
// next reset.
void TFormLegacyUpdate::RowStored() { ProgressBarOne->StepIt(); }

bool TFormLegacyUpdate::SectionEnded(int done, int) {
    ProgressBarOne->SetPosition(0);
    ProgressBarAll->SetPosition(done);
    // Messages are handled before the flag is returned, so a click on 终止 waiting in the queue
    // still counts for this section.
    vcl::Application->ProcessMessages();
    return cancelled_;
}

}  // namespace setkeeper::legacyimport
