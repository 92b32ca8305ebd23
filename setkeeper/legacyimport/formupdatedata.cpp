/*
 * Starts the ledger import from its window, passing the chosen legacy version on in the options
 * and filling the overall bar only when the run reaches its end.
 */
#include "setkeeper/legacyimport/formupdatedata.h"

#include "setkeeper/legacyimport/importrun.h"

namespace setkeeper::legacyimport {

TFormUpdateData::TFormUpdateData(vcl::TComponent* owner, bde::TDatabase& target, bool version31)
    : TFormLegacyUpdate(owner, target, "FormUpdateData"), version31_(version31) {
    DoCreate();
}

void TFormUpdateData::StartImport() {
    ShowUpdating(TImportRun::SectionCount);
    TImportRun run(target_, *this, Options(version31_));
    if (run.Run()) ProgressBarAll->SetPosition(ProgressBarAll->Max());
    ShowFinished();
}

}  // namespace setkeeper::legacyimport
