#pragma once

#include <functional>
#include <string>

namespace paydesk {

class TFormGzFfbTj;
class TFormFfndCSTj;

// The report keys of the two condition dialogs. A report registers what opens it once its
// conditions are confirmed; it reads the dialog, which lives until the report's opener
// returns. An empty opener takes the key's report away again.
using TWageReportOpener = std::function<void(TFormGzFfbTj& conditions)>;
using TRangeReportOpener = std::function<void(TFormFfndCSTj& conditions)>;
void RegisterWageReport(const std::string& key, TWageReportOpener opener);
void RegisterRangeReport(const std::string& key, TRangeReportOpener opener);

// Checks the key's right (with its refusal), shows the condition dialog with the key's caption
// and on OK opens the key's report. A key whose report is not registered tells that its
// function is not provided after the right check, without the dialog.
//
// | key       | report                     | opened on OK                                  |
// |-----------|----------------------------|-----------------------------------------------|
// | gzffb     | 工资发放表                 | the pay-out sheet                             |
// | gzbj      | 工资编辑                   | the wage data editor, with the dialog's boxes |
// | bmgcfxb, gztjb, bmgzhzb, zylxgzhzb | the department and item reports | their openers |
void OpenWageReportConditions(const std::string& key);
// The same with the pay-year and run-span dialog, for XmBmGzDbFxb, XmBmgyFxb, XmLbgyfxb,
// JTGSgzxmhzb and JTHzLbGzTjb.
void OpenRangeReportConditions(const std::string& key);

// Registers the two openers and the reports of this room (the pay-out sheet, the editor).
void RegisterReportOpeners();

}  // namespace paydesk
