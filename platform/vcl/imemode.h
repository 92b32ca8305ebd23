#pragma once

// The input-method modes a control asks for while it has the focus. The suite runs on
// Chinese input methods; a control in imOpen opens the method, in imClose closes it, and the
// other modes leave it as the user has it.

namespace vcl {

enum TImeMode {
    imDisable,
    imClose,
    imOpen,
    imDontCare,
    imSAlpha,
    imAlpha,
    imHira,
    imSKata,
    imKata,
    imChinese,
    imSHanguel,
    imHanguel
};

}  // namespace vcl
