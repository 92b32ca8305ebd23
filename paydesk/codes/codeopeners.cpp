#include "paydesk/codes/codeopeners.h"

#include "paydesk/codes/formyhdfdy.h"

namespace paydesk {

void RegisterCodeOpeners() {
    RegisterBankOpener();
}

}  // namespace paydesk
