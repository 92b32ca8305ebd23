#pragma once

#include <string>

#include "common/desk/deskhost.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/stdctrls.h"

namespace common {

// "系统选项": the desk's options (background picture, desk saved automatically, the tool
// bar), the account-set filter of the login, and the multimedia, task and mail options. OK
// refuses a filter that names no account set.
class TFormSysOptions : public vcl::TForm {
public:
    TFormSysOptions(vcl::TComponent* owner, const TDeskHost& host);
    ~TFormSysOptions() override;

    vcl::TPageControl* PageControl1 = nullptr;
    vcl::TEdit* EditBGFile = nullptr;
    vcl::TButton* ButtonBGFile = nullptr;
    vcl::TImage* ImageBG = nullptr;
    vcl::TCheckBox* CheckBoxAutoSave = nullptr;
    vcl::TCheckBox* CheckBoxToolBar = nullptr;
    vcl::TEdit* EditZTH = nullptr;
    vcl::TCheckBox* CheckBoxSoundHint = nullptr;
    vcl::TCheckBox* CheckBoxVoiceInput = nullptr;
    vcl::TCheckBox* CheckBoxYJJSTS = nullptr;
    vcl::TCheckBox* CheckBoxRWJSTS = nullptr;
    vcl::TCheckBox* CheckBoxRJYL = nullptr;
    vcl::TButton* BitBtnOk = nullptr;
    vcl::TButton* BitBtnCancel = nullptr;

    void OkClick();
    void ChooseBackground();

private:
    void Preview(const std::string& fileName);
    int AccountSetsWithPrefix(const std::string& prefix) const;

    TDeskHost host_;
    TDeskOptions options_;
    int logRow_ = 0;
};

// Shows the options dialog, modal.
void ShowSysOptions();

}  // namespace common
