/*
 * Builds the common frame of the module wizards and runs the creation behind it. The constructor
 * lays out both pages and the buttons, a derived wizard fills its own page, and ShowStep switches
 * pages and decides which buttons are visible. On the finish button, FinishClick asks MayFinish,
 * opens a session with ConnectToSet and hands it to the derived CreateModule, whose stage reports
 * come back to the progress label. The derived class must call ShowStep itself, since the
 * constructor does not select a page.
 */
#include "setkeeper/modulewizardform.h"

#include <tuple>

#include "platform/bde/session.h"
#include "platform/vcl/firstfield.h"
#include "platform/vcl/place.h"
#include "setkeeper/messages.h"
#include "setkeeper/modulestagetext.h"

namespace setkeeper {

namespace {

const char* const LevelNames[8] = {"第一级", "第二级", "第三级", "第四级",
                                   "第五级", "第六级", "第七级", "第八级"};

}  // namespace

TModuleWizardForm::TModuleWizardForm(vcl::TComponent* owner, const char* name, const char* caption,
                                     std::string database, const char* firstStep)
    : vcl::TForm(owner), database_(std::move(database)), twoSteps_(firstStep != nullptr) {
    // A null firstStep marks a wizard of one page. The notebook still gets two pages, the first
    // with an empty caption, so the finish page has index 1 in either case.
    const char* const stepCaptions[2] = {firstStep ? firstStep : "", "2. 建账"};
    SetName(name);
    SetCaption(caption);
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 640, 400);

    auto* steps = vcl::Place<vcl::TPanel>(this, this, "PanelSteps", 0, 0, 140, 320);
    for (int i = 0; i < 2; ++i) {
        std::string label = "LabelStep" + std::to_string(i + 1);
        LabelSteps[i] = vcl::Place<vcl::TLabel>(this, steps, label.c_str(), 12, 20 + i * 36, 120,
                                                18, stepCaptions[i]);
    }
    LabelSteps[0]->SetVisible(twoSteps_);
    // With the first label hidden, the second moves up into its place.
    if (!twoSteps_) LabelSteps[1]->SetTop(20);
    Notebook = vcl::Place<vcl::TNotebook>(this, this, "Notebook", 148, 8, 480, 310);
    for (const char* page : stepCaptions) Notebook->Pages().Add(page);

    vcl::TWinControl* finish = Notebook->Page(1);
    LabelSummary = vcl::Place<vcl::TLabel>(this, finish, "LabelSummary", 16, 24, 440, 40,
                                           "请单击[完成]确定开始建账，否则请按[取消]退出。");
    vcl::Place<vcl::TLabel>(this, finish, "LabelHelpNote", 16, 64, 440, 16,
                            "单击[帮助]图标可获得更多帮助信息。");
    for (auto [label, top, text] : {std::tuple{"LabelHowToStart", 96, "怎样建立初始数据？"},
                                    {"LabelWorkFlow", 120, "业务操作流程？"}}) {
        auto* link = vcl::Place<vcl::TLabel>(this, finish, label, 32, top, 200, 16, text);
        link->Font().SetColor(vcl::clBlue);
        link->Font().SetStyle(vcl::TFontStyles{vcl::fsUnderline});
    }
    LabelProgress = vcl::Place<vcl::TLabel>(this, finish, "LabelProgress", 16, 168, 440, 16, "");

    BitBtnBack =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnBack", 150, 330, 90, 28, "<上一步(&B)");
    BitBtnNext =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnNext", 246, 330, 90, 28, "下一步(&N)>");
    BitBtnFinish =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnFinish", 342, 330, 90, 28, "完成(&R)");
    BitBtnCancel =
        vcl::Place<vcl::TBitBtn>(this, this, "BitBtnCancel", 438, 330, 90, 28, "取消(&C)");
    // The Esc key now acts as a click on this button, and the modal result below closes the window
    // without a handler of its own.
    BitBtnCancel->SetCancel(true);
    BitBtnCancel->SetModalResult(vcl::mrCancel);
    BitBtnHelp = vcl::Place<vcl::TBitBtn>(this, this, "BitBtnHelp", 534, 330, 90, 28, "帮助(&H)");
    BitBtnNext->OnClick = [this](vcl::TObject*) { ShowStep(1); };
    BitBtnBack->OnClick = [this](vcl::TObject*) { ShowStep(0); };
    BitBtnFinish->OnClick = [this](vcl::TObject* s) { FinishClick(s); };
}

CodeLevels TModuleWizardForm::Levels() const {
    CodeLevels levels{};
    // Valid only after AddLevelSpinEdits has run, because the pointers are null until then.
    for (int k = 0; k < 8; ++k) levels[k] = SpinEditLevels[k]->Value();
    return levels;
}

void TModuleWizardForm::AddLevelSpinEdits(vcl::TWinControl* group, const std::string& scheme) {
    CodeLevels defaults = ParseCodeScheme(scheme);
    for (int i = 0; i < 8; ++i) {
        std::string name = "SpinEditLevel" + std::to_string(i + 1);
        std::string label = "LabelLevel" + std::to_string(i + 1);
        // The eight fields stand in two rows of four: index 5 falls in column 1 of row 1, which
        // puts its label at 122, 80 and its spin edit at 122, 98.
        vcl::Place<vcl::TLabel>(this, group, label.c_str(), 16 + (i % 4) * 106, 24 + (i / 4) * 56,
                                60, 16, LevelNames[i]);
        SpinEditLevels[i] = vcl::Place<vcl::TSpinEdit>(
            this, group, name.c_str(), 16 + (i % 4) * 106, 42 + (i / 4) * 56, 60, 22);
        SpinEditLevels[i]->SetMinValue(0);
        SpinEditLevels[i]->SetMaxValue(9);
        SpinEditLevels[i]->SetValue(defaults[i]);
        // Attached after SetValue, so filling in the defaults does not call LevelChange; the
        // override could otherwise run while later spin edits and LabelScheme do not exist yet.
        SpinEditLevels[i]->OnChange = [this](vcl::TObject*) { LevelChange(); };
    }
    LabelScheme = vcl::Place<vcl::TLabel>(this, group, "LabelScheme", 16, 140, 200, 16, scheme);
    vcl::Place<vcl::TLabel>(this, group, "LabelSchemeNote", 16, 162, 420, 16,
                            "代码定级, 最多允许8级,每级最长9位。");
}

void TModuleWizardForm::ShowStep(int step) {
    step_ = step;
    Notebook->SetPageIndex(step);
    for (int i = 0; i < 2; ++i)
        LabelSteps[i]->Font().SetStyle(i == step ? vcl::TFontStyles{vcl::fsBold}
                                                 : vcl::TFontStyles{});
    // A wizard of one page has nothing to go back to, so the button stays hidden there.
    BitBtnBack->SetVisible(step == 1 && twoSteps_);
    BitBtnFinish->SetVisible(step == 1);
    BitBtnNext->SetVisible(step == 0);    // Each page opens with the focus in its first field, a page without one on its button.
    // The visibility test matters when a constructor calls ShowStep: the window is not on screen
    // yet and cannot take the focus.
    if (Visible() && !vcl::FocusFirstField(*Notebook->Page(step)))
        (step == 0 ? BitBtnNext : BitBtnFinish)->SetFocus();
}

TModuleWizardForm::TSetConnection TModuleWizardForm::ConnectToSet() const {
    const TLoginValues& login = LoginValues();
    // Members are destroyed in reverse order of declaration, so the session goes before the server
    // it was opened on.
    TSetConnection connection;
    connection.server = sqlserver::Server::Open(bde::TSession::LocalDataFolder());
    connection.session =
        connection.server->Login(ServerLoginName(login.user), login.password, database_);
    return connection;
}

void TModuleWizardForm::FinishClick(vcl::TObject*) {
    // Nothing has been touched at this point, so a refusal leaves the wizard as it was.
    if (!MayFinish()) return;
    ModuleCreationOptions options;
    options.onStage = [this](ModuleStage stage) {
        LabelProgress->SetCaption(ModuleStageText(stage));
        // The creation runs inside this click handler, so without handling messages here the new
        // caption would not be painted until it had finished.
        vcl::Application->ProcessMessages();
    };
    options.continueAfterFailedBlock = [](const std::string& question) {
        // The answer decides whether the creation goes on: only Yes returns true. The box carries
        // the error icon although it asks a question.
        return AskYesNo(question, vcl::mtError);
    };
    // ProcessMessages also delivers clicks during the run, so a second press on the finish button
    // could start another creation inside the first, and Cancel could end the dialog under it.
    for (vcl::TBitBtn* button : {BitBtnFinish, BitBtnBack, BitBtnCancel}) button->SetEnabled(false);
    ModuleCreationResult result;
    try {
        // The connection lives only inside the try block, so session and server are released
        // before the outcome is shown.
        TSetConnection connection = ConnectToSet();
        result = CreateModule(*connection.session, options);
    } catch (const std::exception& e) {
        // A failed login and a failure within the creation both end here, and the derived wizard's
        // words precede the reason.
        result.message = std::string(FailureWords()) + e.what();
    }
    for (vcl::TBitBtn* button : {BitBtnFinish, BitBtnBack, BitBtnCancel}) button->SetEnabled(true);
    if (result.ok)
        ShowInformation(result.message);
    else
        ShowError(result.message);
    // Set after a failure as well, so the caller cannot tell success from mrOk.
    SetModalResult(vcl::mrOk);
}

}  // namespace setkeeper
