#pragma once

#include "setkeeper/legacyimport/formlegacyupdate.h"

namespace setkeeper::legacyimport {

// "数据升级" of a legacy fixed-asset folder: the frame's window, with its close box, running the
// fixed-asset import's ten steps once the folder's unit record is found.
class TFormFAUpdateData : public TFormLegacyUpdate {
public:
    TFormFAUpdateData(vcl::TComponent* owner, bde::TDatabase& target);

private:
    void StartImport() override;
};

}  // namespace setkeeper::legacyimport
