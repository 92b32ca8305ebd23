/*
 * Runs the registration function of each master-data window in turn, so a further window gets its
 * menu command by adding its call here. The function itself keeps no state.
 */
#include "paydesk/codes/codeopeners.h"

#include "paydesk/codes/formcssz.h"
#include "paydesk/codes/formdwgzxmsz.h"
#include "paydesk/codes/formgrtjsdy.h"
#include "paydesk/codes/formgzlbdy.h"
#include "paydesk/codes/formjlbm.h"
#include "paydesk/codes/formjlgzxm.h"
#include "paydesk/codes/formjlzglx.h"
#include "paydesk/codes/formyhdfdy.h"

namespace paydesk {

void RegisterCodeOpeners() {
    RegisterBankOpener();
    RegisterEmployeeTypeOpener();
    RegisterDepartmentItemOpener();
    RegisterWageCategoryOpener();
    RegisterWageItemOpener();
    RegisterTaxRateOpener();
    RegisterParameterOpener();
    RegisterDepartmentOpener();
}

}  // namespace paydesk
