/*
 * Adds to the cashier wizard a label with the ledger's earliest open period, read from the set
 * while the form is being built. The answers come from the base form and go to CreateCashierSet.
 */
#include "setkeeper/formcm_jzt.h"

#include "platform/base/exceptions.h"
#include "platform/vcl/place.h"
#include "setkeeper/accountsets/sqlrun.h"

namespace setkeeper {

TFormCM_JZt::TFormCM_JZt(vcl::TComponent* owner, const TCurrentSet& set)
    : TCashierWizardForm(owner, "FormCM_JZt", "新建出纳账套", set) {
    BitBtnHelp->SetVisible(false);
    vcl::TWinControl* page = CodesPage();
    vcl::Place<vcl::TLabel>(this, page, "LabelLedger", 16, 100, 200, 16,
                            "账务系统最小未结账期间为：");
    LabelLedgerPeriod =
        vcl::Place<vcl::TLabel>(this, page, "LabelLedgerPeriod", 220, 100, 80, 16, "");
    try {
        TSetConnection connection = ConnectToSet();
        // The period is padded to two digits so that the text has a fixed width: year 2004 with
        // period 3 gives 200403, and with period 11 the padded 011 is cut back to 11. With no open
        // period there is no row, and the caption is left alone.
        auto rows = QueryRows(*connection.session,
                              "SELECT TOP 1 kjnd + RIGHT('0' + CONVERT(varchar(2), kjqjxh), 2) "
                              "FROM PubKjqj WHERE jzbz <> '1' ORDER BY kjnd, kjqjxh");
        if (!rows.empty()) LabelLedgerPeriod->SetCaption(rows[0][0]);
    } catch (const base::Exception&) {
        // Without the ledger's periods the label stays empty.
    }
    ShowStep(0);
    DoCreate();
}

ModuleCreationResult TFormCM_JZt::CreateModule(sqlserver::Session& session,
                                               const ModuleCreationOptions& options) {
    return CreateCashierSet(session, Answers(), options);
}

const char* TFormCM_JZt::FailureWords() const {
    return "建立出纳账套时出现错误,服务器返回的错误信息如下:\r\n";
}

}  // namespace setkeeper
