#include "common/mail/mailsend.h"

#include "common/desk/servermethod.h"
#include "platform/base/clock.h"
#include "platform/base/datetime.h"
#include "platform/base/gbk.h"

namespace common {

TMailSend::TMailSend(vcl::TComponent* owner) : vcl::TComponent(owner) {}

void TMailSend::SetmsgTo(const std::string& station) {
    msgTo_ = station;
    path_ = station + "\\mailslot\\www";
    if (path_.find("\\\\") == std::string::npos) path_ = "\\\\" + path_;
}

bool TMailSend::OpenSlot() {
    return connection_ && !msgTo_.empty();
}

std::string TMailSend::NoticeBytes(const std::string& text) {
    std::string bytes = base::Utf8ToGbk(text).substr(0, NoticeSize - 1);
    bytes.resize(NoticeSize, '\0');
    return bytes;
}

bool TMailSend::SendNotice() {
    msgText_ = "发件人: " + senderName_ + " 收件人: " + msgTo_ +
               " 发件日期: " + base::DateTimeToStr(base::Now()) + "\r\n" + msgTitle_ + "\r\n" +
               msgText_;
    if (!OpenSlot()) return false;
    try {
        return CallServerMethod(
                   connection_, "SendMailNotice",
                   {data::Variant(msgTo_), data::Variant::FromBlob(NoticeBytes(msgText_))})
            .AsBoolean();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace common
