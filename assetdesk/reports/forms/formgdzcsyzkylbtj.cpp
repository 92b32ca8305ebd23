/*
 * Prepares the condition dialog of the usage-state list: the base form does the work, and the
 * constructor supplies the texts and options and binds the keys.
 */
#include "assetdesk/reports/forms/formgdzcsyzkylbtj.h"

#include "assetdesk/reports/forms/periodedits.h"

namespace assetdesk {

TFormGdzcSyzkYlbTj::TFormGdzcSyzkYlbTj(vcl::TComponent* owner)
    : TFormCodeReportTj(owner,
                        {"FormGdzcSyzkYlbTj", "条件--[固定资产使用状况一览表]",
                         "选择固定资产使用状况一览表的查询条件。", 10836, true},
                        {false, false, "bmdm"}) {
    BindYearKeys(*SpinEditYear);
    BindMonthKeys(*SpinEditmonth);
    // Enter in either box confirms, exactly as the OK button would.
    for (vcl::TSpinEdit* edit : {SpinEditYear, SpinEditmonth})
        edit->OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
            if (key == vcl::VK_RETURN) BitBtnOkClick();
        };
}

}  // namespace assetdesk
