/*
 * Splits a client's one-line notice into its fields and passes the result between threads through
 * one locked queue. ParseServerNotice walks the text with a position that Field advances, so its
 * calls must stay in the order of the marks. It accepts any first character as the kind, so
 * callers check IsServerNotice first.
 */
#include "acctserver/servernotices.h"

#include "platform/base/clock.h"
#include "platform/base/datetime.h"

namespace acctserver {

namespace {

// The text from `from` up to the first `mark` after it; `from` moves past the mark.
std::string Field(const std::string& text, std::size_t& from, char mark) {
    const std::size_t at = text.find(mark, from);
    const std::size_t end = at == std::string::npos ? text.size() : at;
    // For an empty text the caller's position 1 lies past the end; the two min calls pull it back,
    // so substr does not throw and the length does not wrap.
    std::string field = text.substr(std::min(from, text.size()), end - std::min(from, end));
    from = at == std::string::npos ? text.size() : at + 1;
    return field;
}

}  // namespace

bool IsServerNotice(const std::string& text) {
    return !text.empty() && (text[0] == '@' || text[0] == '#' || text[0] == '*' || text[0] == '+');
}

TServerNotice ParseServerNotice(const std::string& text) {
    TServerNotice notice;
    notice.Kind = text.empty() ? '@' : text[0];
    notice.Time = base::TimeToStr(base::Now());
    std::size_t at = 1;
    notice.Station = Field(text, at, '[');
    notice.Operator = Field(text, at, ']');
    if (notice.Kind == '@' || notice.Kind == '#') {
        notice.SystemName = Field(text, at, '<');
        notice.AccountSet = at < text.size() ? text.substr(at) : std::string();
    } else {
        notice.Operation = at < text.size() ? text.substr(at) : std::string();
    }
    return notice;
}

void TServerNotices::Post(TServerNotice notice) {
    std::lock_guard guard(lock_);
    pending_.push_back(std::move(notice));
}

std::vector<TServerNotice> TServerNotices::TakeAll() {
    std::lock_guard guard(lock_);
    std::vector<TServerNotice> taken;
    // The swap empties the queue under the lock, so each notice is handed out once.
    taken.swap(pending_);
    return taken;
}

TServerNotices& ServerNotices() {
    static TServerNotices notices;
    return notices;
}

}  // namespace acctserver
