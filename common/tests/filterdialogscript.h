#pragma once

#include <string>

#include "testsupport/vcl/scripteddialogs.h"

namespace common::testing {

// Answers the next filter dialog ("FormPFilter") as the user fills it: on the row of the item,
// the text typed as its lower bound (the upper bound follows it), made fuzzy by a double click
// on the row's flag, and confirmed.
void AnswerFilterWithLike(testsupport::ScriptedDialogs& dialogs, const std::string& item,
                          const std::string& text);

}  // namespace common::testing
