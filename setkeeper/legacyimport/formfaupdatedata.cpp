/*
 * Starts the fixed-asset import from its window: the unit record is read first, and the import
 * runs with it on the progress page.
 */
#include "setkeeper/legacyimport/formfaupdatedata.h"

#include "setkeeper/legacyimport/faimport.h"

namespace setkeeper::legacyimport {

TFormFAUpdateData::TFormFAUpdateData(vcl::TComponent* owner, bde::TDatabase& target)
    : TFormLegacyUpdate(owner, target, "FormFAUpdateData") {
    SetBorderIcons({vcl::biSystemMenu});
    Label6->SetCaption("正在复制的数据库进度:");
    DoCreate();
}

void TFormFAUpdateData::StartImport() {
    if (legacyFolder_.empty()) {
        Inform("请首先指定账套数据所在目录!");
        return;
    }
    std::optional<TLegacyUnit> unit = ReadLegacyUnit(target_, legacyFolder_, FixedAssetUnits, *this);
    // Without a unit the window stays on its first page, so another folder can be chosen and the
    // start repeated.
    if (!unit) return;
    ShowUpdating(FaStepCount);
    if (ImportFixedAssets(target_, *this, Options(), *unit))
        ProgressBarAll->SetPosition(ProgressBarAll->Max());
    ShowFinished();
}

}  // namespace setkeeper::legacyimport
