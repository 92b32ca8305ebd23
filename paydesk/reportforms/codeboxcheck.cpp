/*
 * Turns the text of a code box into a code with its name, by look-up where only the code was
 * typed, and limits typing to digits.
 */
#include "paydesk/reportforms/codeboxcheck.h"

#include "paydesk/reports/reportsession.h"
#include "paydesk/session/payroutines.h"
#include "platform/base/strutils.h"
#include "platform/vcl/stdctrls.h"

namespace paydesk {

bool CheckCodeBox(common::TmwComboTree& box, const TCodeBoxKind& kind, reports::TCodeName& chosen) {
    const std::string text(base::Trim(box.Text()));
    if (text.empty()) {
        chosen = {};
        return true;
    }
    const reports::TCodeName typed = reports::SplitCodeName(text);
    // No look-up here, so text completed by an earlier check passes again unchanged.
    if (!typed.Name.empty()) {
        chosen = typed;
        return true;
    }
    const reports::TCodeName found = reports::LookupCodeName(kind.Kind, typed.Code);
    if (!found.Code.empty()) {
        box.SetText(found.Code + reports::Spaces(1) + found.Name);
        chosen = found;
        return true;
    }
    ShowMessageBox(kind.Refusal, pmInformation);
    // In the VCL, focusing a control that cannot take it raises an exception.
    if (box.Edit()->CanFocus()) box.Edit()->SetFocus();
    box.Edit()->SelectAll();
    return false;
}

void AcceptDigitsOnly(common::TmwComboTree& box) {
    box.SetReadOnly(false);
    box.Edit()->OnKeyPress = [](vcl::TObject*, char& key) {
        if ((key >= '0' && key <= '9') || key == '\b' || key == '\r' || key == '\x1b') return;
        // A key set to 0 is dropped by the edit.
        key = 0;
        ShowMessageBox("请输入数字！", pmInformation);
    };
}

}  // namespace paydesk
