#pragma once

#include "common/desk/deskform.h"

namespace paydesk {

class TMainForm;

// The payroll desk: the groups 基础资料, 工资计算, 费用分摊 and 账表 of everyday commands.
// A shortcut clicks its item of the main menu (the department item settings run their opener
// directly), so every right check is the menu's. Closing the desk frees it; OpenDesk makes it
// again.
class TFormDesk : public common::TDeskForm {
public:
    explicit TFormDesk(TMainForm* mainForm);

private:
    void FormShow();
};

// 功能窗: the desk brought forward, restored when minimised, or created.
void OpenDesk(TMainForm& mainForm);

}  // namespace paydesk
