#pragma once

#include <array>
#include <string>

namespace data {
class TCustomRemoteServer;
}

namespace common {

// The tables whose rows carry the company code, in the order the delete empties them.
inline constexpr std::array<const char*, 23> CompanyTables = {
    "GL_KMYE",  "GL_KMYEK", "GL_FZYE", "GL_FZYEK", "GL_KMXX", "GL_XMLJE",  "GL_XMLJEK", "PUBBIZH",
    "PUBHLB",   "PUBGSZL",  "PUBKSZL", "PUBBMXX",  "PUBZYXX", "GL_Xjllxm", "GL_Fzxlb",  "GL_Fzxzl",
    "GL_Fzsmx", "GL_Xmzl",  "GL_Pzlx", "GL_Pzml",  "GL_Pznr", "GL_Pzflmx", "GL_Wlyw"};

// The batch that deletes a company and the companies below it (every row whose GSDM begins with
// the code) from the 23 tables in one transaction: the first statement that fails rolls all of
// it back and answers Res 'ERR' with the table's name in Tab; otherwise the batch commits and
// answers Res 'OK'.
std::string CompanyDeleteBatch(const std::string& code);

// Runs the batch through the select pass-through of the connection. True when every table
// was emptied of the company; otherwise false with what failed (the table, or the server's
// message) in failure, and every table as it was.
bool DeleteCompanyRows(data::TCustomRemoteServer* connection, const std::string& code,
                       std::string& failure);

// Whether no company whose code begins with the code is in use or frozen (state "1" or above).
bool CompanyCodeNotInUse(data::TCustomRemoteServer* connection, const std::string& code);

}  // namespace common
