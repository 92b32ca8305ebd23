#pragma once

#include <string>

#include "platform/vcl/classes.h"

namespace data {
class TCustomRemoteServer;
}

namespace common {

// The sender of a new-mail notice. The notice is the 351 bytes the receiver expects: a GBK
// text cut to 350 bytes, a zero byte after it and zero bytes up to the end. The application
// server writes it from the mail's row and carries it as a datagram to the mail box listening
// at the receiver's station: a client names only the mail it sent.
class TMailSend : public vcl::TComponent {
public:
    static constexpr std::size_t NoticeSize = 351;

    explicit TMailSend(vcl::TComponent* owner);

    void SetConnection(data::TCustomRemoteServer* connection) { connection_ = connection; }

    const std::string& msgTo() const { return msgTo_; }
    // The receiver's computer name; the slot's path follows from it.
    void SetmsgTo(const std::string& station);
    const std::string& msgTitle() const { return msgTitle_; }
    void SetmsgTitle(const std::string& title) { msgTitle_ = title; }
    const std::string& msgText() const { return msgText_; }
    void SetmsgText(const std::string& text) { msgText_ = text; }
    // "\\station\mailslot\www".
    const std::string& SlotPath() const { return path_; }

    // Whether a receiver is named and the notice has a way to it.
    bool OpenSlot();
    // Asks the server to tell the receiver of the mail numbered mailNumber (GL_Mails.xh),
    // which this operator sent; true when a mail box listens at the station and the notice
    // went out.
    bool SendNotice(int mailNumber);

private:
    data::TCustomRemoteServer* connection_ = nullptr;
    std::string msgTo_, msgTitle_, msgText_, path_;
};

}  // namespace common
