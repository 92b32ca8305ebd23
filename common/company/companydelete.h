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

// The statement that deletes the rows of a company and the companies below it (every row whose
// GSDM begins with the code) from one table.
std::string CompanyDeleteStatement(const char* table, const std::string& code);

// Deletes the company from the 23 tables in one transaction of the connection's session, one
// statement a request, so that every failure the server reports (a trigger's error too) is
// seen: the first statement that fails rolls everything back. True when every table was
// emptied of the company; otherwise false with the failed table and the server's message in
// failure, and every table as it was.
bool DeleteCompanyRows(data::TCustomRemoteServer* connection, const std::string& code,
                       std::string& failure);

// Whether no company whose code begins with the code is in use or frozen (state "1" or above).
bool CompanyCodeNotInUse(data::TCustomRemoteServer* connection, const std::string& code);

}  // namespace common
