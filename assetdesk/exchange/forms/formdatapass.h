#pragma once

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/progressbar.h"
#include "platform/vcl/stdctrls.h"

namespace assetdesk::exchange {

// "正在传递数据": the progress of a transfer, with "终止". Stopping is asked first ("中断操作
// 可能导致数据不完整!你确定这样做吗?"); Yes sets the stop flag, which the transfer reads
// after every row or line.
class TFormDataPass : public vcl::TForm {
public:
    TFormDataPass(vcl::TComponent* owner, bool& stop);

    vcl::TGroupBox* GroupBoxDone = nullptr;  // " 已完成(&F) "
    vcl::TProgressBar* Gauge1 = nullptr;
    vcl::TButton* ButtonStop = nullptr;  // 终止

    void Advance(int by = 1);

private:
    bool& stop_;
};

}  // namespace assetdesk::exchange
