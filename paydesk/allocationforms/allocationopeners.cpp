/*
 * Makes the allocation windows available under opener names and replaces an open cost allocation
 * window with a new one. The replacement runs through the opener registered here, so registration
 * must come first.
 */
#include "paydesk/allocationforms/allocationopeners.h"

#include "paydesk/allocationforms/formfyft.h"
#include "paydesk/allocationforms/formftlxset.h"
#include "paydesk/allocationforms/payrollvoucherbox.h"
#include "paydesk/session/openers.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms.h"

namespace paydesk {

namespace {

// RebuildCostAllocation recognises the window by this caption, so it must equal the one the window
// shows.
constexpr const char* AllocationCaption = "工资费用分摊";

}  // namespace

void RegisterAllocationOpeners() {
    RegisterOpener("OpenAllocationTypes", [] { OpenAllocationTypes(); });
    RegisterOpener("OpenCostAllocation", [] { OpenCostAllocation(); });
    RegisterOpener("OpenPayrollVoucherBox", [] { OpenPayrollVoucherBox(); });
}

void RebuildCostAllocation() {
    auto* main = dynamic_cast<vcl::TForm*>(vcl::Application->MainForm());
    if (!main) return;
    for (int i = 0; i < main->MDIChildCount(); ++i)
        if (vcl::TCustomForm* open = main->MDIChildren(i); open->Caption() == AllocationCaption) {
            // Set before Close, while the old window still exists.
            if (auto* allocation = dynamic_cast<TFormFyft*>(open)) allocation->KeepDepartmentChoice = true;
            open->Close();
            vcl::Application->ProcessMessages();
            RunOpener("OpenCostAllocation", "费用分摊");
            // Closing changes the list of child windows, so the loop ends here and does not go on
            // with a stale index.
            return;
        }
}

}  // namespace paydesk
