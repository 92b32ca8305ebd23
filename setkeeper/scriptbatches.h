#pragma once

#include <string>
#include <vector>

#include "setkeeper/accountsets/scriptfiles.h"

// The batch rules of the files setkeeper runs on an account set.
namespace setkeeper {

// At most this many batches of an update script run; later lines are ignored.
inline constexpr int MaxScriptBatches = 300;

// The batches of an update script, in order. A line reading "--NEXT--" ends a batch, one
// reading "--END--" ends the last batch and the file (both compared without outer blanks and
// in any case); blank lines are skipped; the file's last line is gathered into the current
// batch, which then ends as at "--END--". Two separators in a row give an empty batch, which
// is sent like any other (and fails).
std::vector<std::string> UpdateScriptBatches(const std::vector<std::string>& lines);

}  // namespace setkeeper
