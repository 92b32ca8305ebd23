#pragma once

#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/progressbar.h"
#include "platform/vcl/stdctrls.h"

namespace common {

// "正在传递数据": the progress of an exchange transfer of either client, with "终止". Stopping
// is asked first with the client's question; Yes sets the stop flag, which the transfer reads
// after every row, line or table.
class TFormDataPass : public vcl::TForm {
public:
    TFormDataPass(vcl::TComponent* owner, bool& stop, std::string question);

    vcl::TGroupBox* GroupBoxDone = nullptr;  // " 已完成(&F) "
    vcl::TProgressBar* Gauge1 = nullptr;
    vcl::TButton* ButtonStop = nullptr;  // 终止

    void Advance(int by = 1);

private:
    bool& stop_;
    std::string question_;
};

}  // namespace common
