/*
 * Moves the session's business date and mirrors it on the main window's status bar, which reads
 * the session, so the session is written first.
 */
#include "assetdesk/closing/businessdate.h"

#include "assetdesk/session/falookups.h"
#include "assetdesk/session/session.h"
#include "platform/base/gbk.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/forms.h"

namespace assetdesk {

void MoveBusinessDate(const std::string& date) {
    TAssetSession& s = Session();
    s.GszBusinessDate = date;
    // For "20240401" the year becomes "2024"; the period is derived from the same date, so the
    // three fields stay in step.
    s.GszCurrentYear = date.substr(0, 4);
    s.GszCurrentPeriod = base::GbkLeft(PeriodOfDate(date), 8);
    ShowBusinessDatePanels();
}

void ShowBusinessDatePanels() {
    vcl::TCustomForm* main = vcl::Application->MainForm();
    auto* bar = main ? vcl::FindTyped<vcl::TStatusBar>(*main, "StatusMain") : nullptr;
    if (!bar) return;
    const TAssetSession& s = Session();
    // Panels count from 0, so the bar needs at least three of them.
    bar->Panels()[1]->SetText(s.GszBusinessDate);
    bar->Panels()[2]->SetText(s.GszCurrentPeriod);
    bar->Invalidate();
}

}  // namespace assetdesk
