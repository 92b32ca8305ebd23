#include "setkeeper/legacyimport/formupdatedata.h"

#include "platform/base/paths.h"
#include "platform/vcl/place.h"
#include "setkeeper/legacyimport/importrun.h"
#include "setkeeper/legacyimport/legacyfiles.h"

namespace setkeeper::legacyimport {

TFormUpdateData::TFormUpdateData(vcl::TComponent* owner, bde::TDatabase& target, bool version31)
    : vcl::TForm(owner), target_(target), version31_(version31) {
    SetName("FormUpdateData");
    SetCaption("数据升级");
    SetBorderStyle(vcl::bsDialog);
    SetBorderIcons({});
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 546, 330);
    Image1 = vcl::Place<vcl::TImage>(this, this, "Image1", 8, 8, 120, 280);
    Notebook1 = vcl::Place<vcl::TNotebook>(this, this, "Notebook1", 136, 0, 402, 300);
    Notebook1->Pages().Clear();
    for (const char* page : {"ready", "Updating"}) Notebook1->Pages().Add(page);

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

    vcl::TWinControl* updating = Notebook1->Page(1);
    Label6 = vcl::Place<vcl::TLabel>(this, updating, "Label6", 8, 8, 100, 16, "当前进度:");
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
    BitBtnFinished =
        vcl::Place<vcl::TBitBtn>(this, updating, "BitBtnFinished", 304, 260, 90, 28, "完成(&F)");
    BitBtnFinished->SetVisible(false);

    Notebook1->SetPageIndex(0);
    BitBtnStart->OnClick = [this](vcl::TObject* s) { BitBtnStartClick(s); };
    BitBtnExit->OnClick = [this](vcl::TObject* s) { BitBtnStartClick(s); };
    BitBtnCancel->OnClick = [this](vcl::TObject* s) { BitBtnCancelClick(s); };
    BitBtnFinished->OnClick = [this](vcl::TObject* s) { BitBtnCancelClick(s); };
    DoCreate();
}

void TFormUpdateData::SetLegacyFolder(const std::string& folder) {
    legacyFolder_ = folder;
    RxCheckListBox1->Items().Clear();
    for (const std::string& file :
         FindLegacyFiles(base::paths::MapWindowsPath(folder), "*.dbf"))
        RxCheckListBox1->Items().Add(file);
}

void TFormUpdateData::BitBtnStartClick(vcl::TObject* sender) {
    if (sender == BitBtnExit) {
        Close();
        return;
    }
    cancelled_ = false;
    Notebook1->SetActivePage("Updating");
    ProgressBarAll->SetMin(0);
    ProgressBarAll->SetMax(TImportRun::SectionCount);
    ProgressBarAll->SetStep(1);
    MemoSave->Clear();
    Repaint();
    TImportRun run(target_, *this, {legacyFolder_, version31_, LogFile});
    try {
        if (run.Run()) ProgressBarAll->SetPosition(ProgressBarAll->Max());
    } catch (const base::Exception& error) {
        ShowFailure(error.what());
    }
    vcl::Application->ProcessMessages();
    BitBtnCancel->SetVisible(false);
    BitBtnFinished->SetVisible(true);
}

void TFormUpdateData::BitBtnCancelClick(vcl::TObject* sender) {
    if (sender == BitBtnFinished) {
        Close();
        return;
    }
    if (!AskYes("升级过程被终止，确定终止吗？", true)) return;
    cancelled_ = true;
    BitBtnFinished->SetVisible(true);
    BitBtnCancel->SetVisible(false);
}

void TFormUpdateData::LogAppended(const std::string& line) { MemoSave->Lines().Add(line); }

void TFormUpdateData::FileStarted(const std::string& path, std::size_t rows) {
    LabelName->SetCaption(path);
    ProgressBarOne->SetMin(0);
    ProgressBarOne->SetMax(static_cast<int>(rows));
    ProgressBarOne->SetPosition(0);
    ProgressBarOne->SetStep(1);
    Repaint();
}

void TFormUpdateData::RowStored() { ProgressBarOne->StepIt(); }

bool TFormUpdateData::SectionEnded(int done, int) {
    ProgressBarOne->SetPosition(0);
    ProgressBarAll->SetPosition(done);
    vcl::Application->ProcessMessages();
    return cancelled_;
}

}  // namespace setkeeper::legacyimport
