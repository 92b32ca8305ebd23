#pragma once

// The entry of the user-defined reports: the session's company, system code and database,
// and the report login, from which it opens the reports' own connection and reads the list
// of the company's reports.

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/classes.h"

namespace common {

class TUserReportConnection;

struct TReportEntry {
    int Code = 0;  // zbdm
    std::string Name;
};

class TSDReport : public vcl::TComponent {
public:
    explicit TSDReport(vcl::TComponent* owner) : vcl::TComponent(owner) {}

    std::string CompanyCode;
    std::string SysName;
    std::string DatabaseName;
    std::string HelpFile;
    // The login of the report connection: one that reads the dictionary and the tables it
    // lists and writes only the report definitions. Its password is handed to the connection
    // and never shown or written anywhere.
    std::string UserName;
    std::string PassWord;

    int HelpContext() const { return helpContext_ > 0 ? helpContext_ : 10720; }
    void SetHelpContext(int topic) { helpContext_ = topic; }
    int HelpColContext() const { return helpColContext_ > 0 ? helpColContext_ : 10740; }
    void SetHelpColContext(int topic) { helpColContext_ = topic; }
    int HelpWhereContext() const { return helpWhereContext_ > 0 ? helpWhereContext_ : 10730; }
    void SetHelpWhereContext(int topic) { helpWhereContext_ = topic; }

    // Opens the report connection and makes sure the dictionary and report tables exist; on
    // failure shows the error box naming the first table missing (the first one when the
    // connection could not be made) and answers nullptr.
    std::unique_ptr<TUserReportConnection> Connect() const;
    // The company's reports of the system, in the order the database gives them; an error
    // shows "操作数据库出错！" and answers what was read (nothing).
    std::vector<TReportEntry> ReportList(TUserReportConnection& connection) const;
    // Opens the designer unless one is open: connects and probes (nothing more when that
    // fails), lists the company's reports and shows it, an MDI child of an MDI main window.
    void Execute();

private:
    int helpContext_ = 0;
    int helpColContext_ = 0;
    int helpWhereContext_ = 0;
};

// The entry whose designer is open, or nullptr.
TSDReport* CurrentSDReport();
void SetCurrentSDReport(TSDReport* entry);

}  // namespace common
