/*
 * Reads GBK script files into UTF-8 lines and sends them to the server, either cut at their "GO"
 * lines or as one batch. Both runners test for the file first, because ReadScriptLines raises an
 * error for one it cannot open. Batches run one after another, and the first that fails ends the
 * run by its exception; no transaction is opened here.
 */
#include "setkeeper/accountsets/scriptfiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "setkeeper/accountsets/sqlrun.h"

namespace setkeeper {

std::vector<std::string> GoTerminatedBatches(const std::vector<std::string>& lines) {
    std::vector<std::string> batches;
    std::string batch;
    for (const std::string& line : lines) {
        if (base::UpperCase(std::string(base::TrimBlanks(line))) == "GO") {
            // Two "GO" lines in a row give an empty batch here; RunScriptFileBatches passes over
            // it.
            batches.push_back(batch);
            batch.clear();
        } else {
            batch += line + "\n";
        }
    }
    return batches;
}

std::vector<std::string> ReadScriptLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw base::EInOutError("Cannot open file \"" + path + "\"");
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> lines;
    std::istringstream split(base::GbkToUtf8(text.str()));
    std::string line;
    while (std::getline(split, line)) {
        // The file is opened in binary mode, so the carriage return of a Windows line end is still
        // there and would otherwise end up in names and values.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void RunScriptFileBatches(sqlserver::Session& session, const std::string& path) {
    if (!std::filesystem::exists(path)) return;
    for (const std::string& batch : GoTerminatedBatches(ReadScriptLines(path)))
        if (!base::TrimBlanks(batch).empty()) RunBatch(session, batch);
}

void RunWholeScriptFile(sqlserver::Session& session, const std::string& path) {
    if (!std::filesystem::exists(path)) return;
    std::string text;
    for (const std::string& line : ReadScriptLines(path)) text += line + "\n";
    if (!base::TrimBlanks(text).empty()) RunBatch(session, text);
}

}  // namespace setkeeper
