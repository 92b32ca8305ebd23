#pragma once

#include "setkeeper/legacyimport/formlegacyupdate.h"

namespace setkeeper::legacyimport {

// "数据升级" of a legacy general-ledger folder: the frame's window running the ledger's import.
class TFormUpdateData : public TFormLegacyUpdate {
public:
    // target: the connection to the chosen set's database; version31: the legacy version is
    // "3.1 for windows".
    TFormUpdateData(vcl::TComponent* owner, bde::TDatabase& target, bool version31);

private:
    void StartImport() override;

    bool version31_;
};

}  // namespace setkeeper::legacyimport
