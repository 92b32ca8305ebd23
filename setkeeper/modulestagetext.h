#pragma once

#include "setkeeper/accountsets/modulecreation.h"

namespace setkeeper {

// The line a module wizard shows while the creation is at that stage.
const char* ModuleStageText(ModuleStage stage);

}  // namespace setkeeper
