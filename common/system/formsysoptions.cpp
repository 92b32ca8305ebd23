/*
 * Builds the options dialog in code, fills it from the record the desk host reads, and hands the
 * record back on OK. The constructor copies options_ into the boxes and OkClick copies the boxes
 * into options_, so a field without a box, such as Sound, goes back as it was read. An account-set
 * filter is checked against the database before anything is written. The tool bar box works
 * differently: its click goes to the host at once, and OkClick does not store it.
 */
#include "common/system/formsysoptions.h"

#include <filesystem>

#include "common/session/datamodulepubvexo.h"
#include "platform/base/strutils.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace common {

TFormSysOptions::TFormSysOptions(vcl::TComponent* owner, const TDeskHost& host)
    : vcl::TForm(owner), host_(host) {
    SetName("FormSysOptions");
    SetCaption("系统选项");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(420);
    SetClientHeight(330);
    // Lets the form's OnKeyDown below see Escape whichever control has the focus.
    SetKeyPreview(true);
    PageControl1 = vcl::Place<vcl::TPageControl>(this, this, "PageControl1", 8, 8, 404, 270);
    auto page = [this](const char* name, const char* caption) {
        auto* sheet = new vcl::TTabSheet(this);
        sheet->SetName(name);
        sheet->SetPageControl(PageControl1);
        sheet->SetCaption(caption);
        return sheet;
    };
    vcl::TTabSheet* desk = page("TabSheetDesk", "桌面  ");
    vcl::TTabSheet* other = page("TabSheetOther", "杂项  ");
    PageControl1->SetActivePage(desk);

    vcl::Place<vcl::TLabel>(this, desk, "LabelBG", 8, 11, 60, 18, "背景图片");
    EditBGFile = vcl::Place<vcl::TEdit>(this, desk, "EditBGFile", 72, 8, 260, 22);
    // Typing alone leaves the picture as it is; Return loads the name typed so far.
    EditBGFile->OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        if (key == vcl::VK_RETURN) Preview(EditBGFile->Text());
    };
    ButtonBGFile = vcl::Place<vcl::TButton>(this, desk, "ButtonBGFile", 336, 8, 28, 22, "...");
    ButtonBGFile->OnClick = [this](vcl::TObject*) { ChooseBackground(); };
    ImageBG = vcl::Place<vcl::TImage>(this, desk, "ImageBG", 72, 36, 160, 100);
    ImageBG->SetStretch(true);
    CheckBoxAutoSave = vcl::Place<vcl::TCheckBox>(this, desk, "CheckBoxAutoSave", 240, 44, 140, 20,
                                                  "桌面自动保存");
    CheckBoxToolBar = vcl::Place<vcl::TCheckBox>(this, desk, "CheckBoxToolBar", 240, 72, 140, 20,
                                                 "显示快捷按钮条");
    CheckBoxToolBar->OnClick = [this](vcl::TObject*) {
        if (host_.SetToolBarVisible) host_.SetToolBarVisible(CheckBoxToolBar->Checked());
    };
    auto* filter =
        vcl::Place<vcl::TGroupBox>(this, desk, "GroupBoxZTH", 8, 150, 380, 70, "帐套号过滤设置");
    vcl::Place<vcl::TLabel>(this, filter, "LabelZTH", 12, 31, 90, 18, "帐套号开头");
    EditZTH = vcl::Place<vcl::TEdit>(this, filter, "EditZTH", 104, 28, 120, 22);
    EditZTH->SetHint("输入11表示登录时将筛选出所有以11开头的帐套");
    EditZTH->SetShowHint(true);

    auto* media =
        vcl::Place<vcl::TGroupBox>(this, other, "GroupBoxMedia", 8, 8, 380, 80, " 多媒体(&M) ");
    CheckBoxSoundHint =
        vcl::Place<vcl::TCheckBox>(this, media, "CheckBoxSoundHint", 16, 22, 160, 20, "语音提示");
    CheckBoxVoiceInput = vcl::Place<vcl::TCheckBox>(this, media, "CheckBoxVoiceInput", 16, 48, 160,
                                                    20, "接受语音命令");
    CheckBoxYJJSTS = vcl::Place<vcl::TCheckBox>(this, other, "CheckBoxYJJSTS", 24, 100, 200, 20,
                                                "新邮件即时显示");
    CheckBoxRWJSTS =
        vcl::Place<vcl::TCheckBox>(this, other, "CheckBoxRWJSTS", 24, 128, 200, 20, "任务即时显示");
    CheckBoxRJYL = vcl::Place<vcl::TCheckBox>(this, other, "CheckBoxRJYL", 24, 156, 200, 20,
                                              "系统进入时显示日积月累");
    CheckBoxRJYL->SetVisible(false);

    BitBtnOk = vcl::Place<vcl::TButton>(this, this, "BitBtnOk", 130, 290, 84, 28, "确定(&O)");
    BitBtnOk->OnClick = [this](vcl::TObject*) { OkClick(); };
    BitBtnCancel =
        vcl::Place<vcl::TButton>(this, this, "BitBtnCancel", 222, 290, 84, 28, "取消(&C)");
    // The button closes the dialog without passing through OkClick, so options_ is dropped
    // unwritten.
    BitBtnCancel->SetModalResult(vcl::mrCancel);
    vcl::Place<vcl::TButton>(this, this, "BitBtnHelp", 314, 290, 84, 28, "帮助(&H)")
        ->SetHelpContext(10700);
    OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        if (key == vcl::VK_ESCAPE) Close();
    };

    logRow_ = host_.BeginLog("系统选项");
    if (host_.ReadOptions) options_ = host_.ReadOptions();
    EditZTH->SetText(options_.AccountSetFilter);
    CheckBoxSoundHint->SetChecked(options_.SoundHint);
    CheckBoxVoiceInput->SetChecked(options_.VoiceInput);
    CheckBoxRWJSTS->SetChecked(options_.RWJSTS);
    CheckBoxYJJSTS->SetChecked(options_.YJJSTS);
    CheckBoxAutoSave->SetChecked(options_.AutoSaveDesk);
    CheckBoxRJYL->SetChecked(options_.TipAtStart);
    // Setting the box would run its click handler and send the host a change nobody made, so the
    // handler is taken off while the current state goes in and put back afterwards.
    const auto toolBarClick = CheckBoxToolBar->OnClick;
    CheckBoxToolBar->OnClick = nullptr;
    CheckBoxToolBar->SetChecked(host_.ToolBarVisible && host_.ToolBarVisible());
    CheckBoxToolBar->OnClick = toolBarClick;
    EditBGFile->SetText(options_.BGImageFileName);
    Preview(options_.BGImageFileName);
}

// Runs however the dialog was closed, so the log row begun in the constructor is ended after OK,
// Cancel and Escape alike.
TFormSysOptions::~TFormSysOptions() {
    host_.EndLog(logRow_);
}

// An empty name, or one that is no regular file, leaves the present picture. The error code keeps
// a bad path from throwing, and a failed load is passed over, because the constructor calls this
// too and the dialog must open even when the stored picture is gone.
void TFormSysOptions::Preview(const std::string& fileName) {
    std::error_code error;
    if (fileName.empty() || !std::filesystem::is_regular_file(fileName, error)) return;
    try {
        ImageBG->Picture().LoadFromFile(fileName);
    } catch (const std::exception&) {
    }
}

void TFormSysOptions::ChooseBackground() {
    vcl::TOpenDialog dialog(this);
    dialog.SetFilter("Bitmaps (*.bmp)|*.bmp");
    dialog.SetFileName(EditBGFile->Text());
    if (!dialog.Execute()) return;
    EditBGFile->SetText(dialog.FileName());
    Preview(dialog.FileName());
}

// Counts the account sets whose ZTH begins with the prefix. For "11" the condition reads left(ZTH,
// 2) = '11'; the length is that of the prefix before quoting, so the quotes around it do not
// count.
int TFormSysOptions::AccountSetsWithPrefix(const std::string& prefix) const {
    data::TClientDataSet answer;
    BindToProvider(answer, host_.Connection, "ProviderStaticPUB");
    // A prefix compared as text: a "%" or "_" the operator typed is no pattern.
    answer.SetData(answer.DataRequest(
        data::Variant("select count(*) as n from TavoSys.dbo.TavoGL where left(ZTH, " +
                      std::to_string(prefix.size()) + ") = " + base::QuotedStr(prefix))));
    return answer.Fields()[0]->AsInteger();
}

void TFormSysOptions::OkClick() {
    // With options_.Sound off, a ticked box is stored as off.
    options_.SoundHint = CheckBoxSoundHint->Checked() && options_.Sound;
    options_.VoiceInput = CheckBoxVoiceInput->Checked();
    options_.RWJSTS = CheckBoxRWJSTS->Checked();
    options_.YJJSTS = CheckBoxYJJSTS->Checked();
    options_.AutoSaveDesk = CheckBoxAutoSave->Checked();
    options_.BGImageFileName = EditBGFile->Text();
    // OK turns the tip of the day at start off.
    CheckBoxRJYL->SetChecked(false);
    options_.TipAtStart = CheckBoxRJYL->Checked();
    const std::string prefix = std::string(base::Trim(EditZTH->Text()));
    // An empty filter needs no query and is stored as empty, which removes an earlier one.
    if (!prefix.empty()) {
        int found = 0;
        try {
            // A query that throws leaves found at 0 and is treated like a prefix without a match.
            found = AccountSetsWithPrefix(prefix);
        } catch (const std::exception&) {
        }
        if (found == 0) {
            vcl::MessageDlg("没有发现以" + prefix + "开头的帐套号码。" + "\r" +
                                "重新登录系统时将列出所有帐套。",
                            vcl::mtInformation, {vcl::mbOK});
            EditZTH->SetText("");
            EditZTH->SetFocus();
            // No modal result is set, so the dialog stays open and nothing is written. The field
            // is now empty, so the next OK skips the check.
            return;
        }
    }
    options_.AccountSetFilter = prefix;
    if (host_.WriteOptions) host_.WriteOptions(options_);
    SetModalResult(vcl::mrOk);
}

void ShowSysOptions() {
    // The form keeps its own copy of the host. OkClick has done the writing by the time ShowModal
    // returns, so the result is not looked at.
    TFormSysOptions form(nullptr, DeskHost());
    form.ShowModal();
}

}  // namespace common
