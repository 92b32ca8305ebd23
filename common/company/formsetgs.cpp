/*
 * Lets the operator choose the current company by code and shows the matching name while the code
 * is typed. Every name comes from NameOf, both for the label and for the final check. OK acts only
 * on a code that has a name, asks for confirmation and then passes code and name to the host's
 * CompanyChosen.
 */
#include "common/company/formsetgs.h"

#include "common/session/datamodulepubvexo.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/data/clientdataset.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/place.h"

namespace common {

TFormSetGS::TFormSetGS(vcl::TComponent* owner, const TDeskHost& host)
    : vcl::TForm(owner), host_(host) {
    SetName("FormSetGS");
    SetCaption("公司设定");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(360);
    SetClientHeight(130);
    // With key preview the form sees keys before the focused control, so Escape closes the dialog
    // from the edit field too.
    SetKeyPreview(true);
    vcl::Place<vcl::TLabel>(this, this, "LabelGsdm", 16, 23, 70, 18, "公司代码");
    SMaskEditGsdm = vcl::Place<TSMaskEdit>(this, this, "SMaskEditGsdm", 90, 20, 110, 22);
    SMaskEditGsdm->SetMaxLength(12);
    SMaskEditGsdm->OnChange = [this](vcl::TObject*) { CodeChanged(); };
    // The button (and F2) picks a company from the program's company tree.
    SMaskEditGsdm->SetLoadButton(static_cast<bool>(host_.Pick));
    SMaskEditGsdm->OnButtonClick = [this](vcl::TObject*) {
        const std::string code = host_.Pick("slGS", std::string(base::Trim(SMaskEditGsdm->Text())));
        // An empty answer from the picker leaves the entry as it was.
        if (!code.empty()) SMaskEditGsdm->SetText(code);
    };
    LabelGsmc = vcl::Place<vcl::TLabel>(this, this, "LabelGsmc", 208, 23, 140, 18, "");
    BitBtnOk = vcl::Place<vcl::TButton>(this, this, "BitBtnOk", 70, 80, 80, 28, "确定(&O)");
    BitBtnOk->OnClick = [this](vcl::TObject*) { OkClick(); };
    BitBtnCancel =
        vcl::Place<vcl::TButton>(this, this, "BitBtnCancel", 160, 80, 80, 28, "取消(&C)");
    BitBtnCancel->SetModalResult(vcl::mrCancel);
    auto* help = vcl::Place<vcl::TButton>(this, this, "BitBtnHelp", 250, 80, 80, 28, "帮助(&H)");
    help->SetHelpContext(10530);
    OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
        if (key == vcl::VK_ESCAPE) Close();
    };
}

// Looks for an exact code, quoted for the statement. An empty code, an unknown one and a failed
// query all give an empty name, so callers cannot tell them apart.
std::string TFormSetGS::NameOf(const std::string& code) const {
    if (code.empty()) return {};
    data::TClientDataSet answer;
    BindToProvider(answer, host_.Connection, "ProviderStaticPUB");
    try {
        answer.SetData(answer.DataRequest(
            data::Variant("select gsmc from PUBGSZL where gsdm=" + base::QuotedStr(code))));
    } catch (const std::exception&) {
        return {};
    }
    return answer.IsEmpty() ? std::string() : FieldText(answer, "gsmc");
}

void TFormSetGS::CodeChanged() {
    LabelGsmc->SetCaption(NameOf(std::string(base::Trim(SMaskEditGsdm->Text()))));
}

void TFormSetGS::OkClick() {
    // The code is trimmed and cut to 12, the limit of the edit field, and its name is read again
    // instead of being taken from the label.
    const std::string code = base::GbkLeft(std::string(base::Trim(SMaskEditGsdm->Text())), 12);
    const std::string name = NameOf(code);
    // Without a name there is nothing to set, and the dialog ends as if cancelled.
    if (name.empty()) {
        SetModalResult(vcl::mrCancel);
        return;
    }
    // Any answer but Yes returns without a modal result, so the dialog stays open for another
    // code.
    if (vcl::MessageDlg("设定公司" + name + "将作为数据查询及处理的当前公司，确定吗？",
                        vcl::mtInformation, {vcl::mbYes, vcl::mbNo}) != vcl::mrYes)
        return;
    if (host_.CompanyChosen) host_.CompanyChosen(code, name);
    SetModalResult(vcl::mrOk);
}

}  // namespace common
