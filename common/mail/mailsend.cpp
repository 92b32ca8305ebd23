/*
 * Asks the application server to announce a mail by its number, provided a connection and a
 * station are set; an exception from the call counts as false.
 */
#include "common/mail/mailsend.h"

#include "common/session/servermethod.h"

namespace common {

TMailSend::TMailSend(vcl::TComponent* owner) : vcl::TComponent(owner) {}

void TMailSend::SetmsgTo(const std::string& station) {
    msgTo_ = station;
    path_ = station + "\\mailslot\\www";
    // Two backslashes go in front unless the path already contains a pair.
    if (path_.find("\\\\") == std::string::npos) path_ = "\\\\" + path_;
}

bool TMailSend::OpenSlot() {
    return connection_ && !msgTo_.empty();
}

bool TMailSend::SendNotice(int mailNumber) {
    if (!OpenSlot()) return false;
    try {
        return CallServerMethod(connection_, "SendMailNotice", {data::Variant(mailNumber)})
            .AsBoolean();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace common
