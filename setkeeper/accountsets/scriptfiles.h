#pragma once

#include <string>
#include <vector>

#include "platform/sqlserver/server.h"

// Script files that stand beside the program (the budget, fiscal-indicator, inventory and
// external-voucher modules' own, the cost scripts): GBK text read line by line, run as the
// batches their "GO" lines end, or whole.
namespace setkeeper {

// The batches of a script: a line reading "GO" (without outer blanks, any case) sends the
// lines gathered since the previous one. Lines after the last "GO" are not part of any batch.
std::vector<std::string> GoTerminatedBatches(const std::vector<std::string>& lines);

// The lines of a text file in the system code page, as UTF-8 without their line ends;
// base::EInOutError when it cannot be read.
std::vector<std::string> ReadScriptLines(const std::string& path);

// Runs the file's "GO" batches that are not blank, in order; a missing file runs nothing. A
// failing batch raises base::EDatabaseError with the server's words.
void RunScriptFileBatches(sqlserver::Session& session, const std::string& path);

// Runs the whole file as one batch; a missing file runs nothing. Errors as above.
void RunWholeScriptFile(sqlserver::Session& session, const std::string& path);

}  // namespace setkeeper
