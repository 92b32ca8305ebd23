/*
 * Runs the month's depreciation for one scope: the cards are opened, the company's
 * non-depreciating cards are zeroed, then the pass computes and saves. One pass object serves each
 * run, so LoadMonthData must come before the first.
 */
#include "assetdesk/monthend/depreciationrun.h"

#include "assetdesk/cards/cardtexts.h"
#include "assetdesk/cards/systemchanges.h"
#include "platform/base/exceptions.h"
#include "platform/bde/sqltext.h"

namespace assetdesk {

using bde::QuotedStr;

std::string StoppedStatusCondition(const TCardContext& context) {
    return "zkdm in (select zkdm from FA_SYZK where " + context.Company() +
           " and ((zkdm like '1%' and jtzj='0') or zkdm not like '1%'))";
}

TDepreciationRun::TDepreciationRun(TMonthContext context, TPassHooks hooks)
    : c_(context), pass_(context, TPassKind::Run, std::move(hooks)) {}

bool TDepreciationRun::LoadMonthData() {
    return pass_.LoadMonthData();
}

std::string TDepreciationRun::ResetText() const {
    const std::string month = c_.session().BusinessMonth();
    // A card with jsfs filled keeps its amounts only while zxrq lies in the month: in 202403,
    // 20240315 is kept and 20240220 is cleared.
    return "update FA_KP set yzje=0, yzjl=0 where " + c_.card.Company() +
           " and ysh='1' and lrrq<=" + QuotedStr(c_.session().GszBusinessDate) +
           " and ((isnull(jsfs,'')<>'' and isnull(zxrq,'') not like " +
           QuotedStr(LikeLiteral(month) + "%") + ") or substring(ksrq,1,6)=" + QuotedStr(month) +
           " or zjff=1 or " + StoppedStatusCondition(c_.card) + ")";
}

TRunOutcome TDepreciationRun::Run(const TRunScope& scope) {
    TRunOutcome outcome;
    if (!pass_.LoadCards(scope.bmdm, scope.lbdm, scope.prefix)) {
        outcome.loadFailed = true;
        return outcome;
    }
    // The reset waits for the cards to open, so a failed opening leaves the stored amounts alone.
    try {
        c_.db().Execute(ResetText());
    } catch (const base::Exception&) {
        c_.card.Show(TCardMessage::Kind::Error, "打开数据库失败！");
        outcome.resetFailed = true;
        return outcome;
    }
    outcome.pass = pass_.Run();
    outcome.loadFailed = outcome.pass.end == TPassResult::End::LoadFailed;
    // Also needed after a pass that ended early, as its earlier batches are already committed.
    TSystemChanges(c_.card).RefreshNetAndSalvage();
    return outcome;
}

}  // namespace assetdesk
