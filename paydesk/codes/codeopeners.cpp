#include "paydesk/codes/codeopeners.h"

#include "paydesk/codes/formcssz.h"
#include "paydesk/codes/formgrtjsdy.h"
#include "paydesk/codes/formjlbm.h"
#include "paydesk/codes/formjlgzxm.h"
#include "paydesk/codes/formjlzglx.h"
#include "paydesk/codes/formyhdfdy.h"

namespace paydesk {

void RegisterCodeOpeners() {
    RegisterBankOpener();
    RegisterEmployeeTypeOpener();
    RegisterWageItemOpener();
    RegisterTaxRateOpener();
    RegisterParameterOpener();
    RegisterDepartmentOpener();
}

}  // namespace paydesk
