#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace acctserver {

// A notice by which a client announces a user or an operation to the server window:
//   "@station[operator]system<account set"   a user entered an account set
//   "#station[operator]system<account set"   the user left
//   "*station[operator]operation text"       an operation began
//   "+station[operator]number"               the operation with that number of the station's
//                                            row in the operation log GL_CZRZ ended
struct TServerNotice {
    char Kind = '@';
    std::string Time;  // when the server received it, in the system's time format
    std::string Station;
    std::string Operator;
    std::string SystemName;  // "@" and "#"
    std::string AccountSet;  // "@" and "#"
    std::string Operation;   // "*": the text; "+": the number, until the log gives the text
};

// Whether a text is a notice: it begins with "@", "#", "*" or "+".
bool IsServerNotice(const std::string& text);
// The fields of a notice. The station runs from the second character to the first "[", the
// operator to the first "]"; a missing mark ends its field at the end of the text.
TServerNotice ParseServerNotice(const std::string& text);

// The notices on their way from the connections' threads to the main thread, in the order
// they arrived. Any thread posts; the main thread takes them.
class TServerNotices {
public:
    void Post(TServerNotice notice);
    std::vector<TServerNotice> TakeAll();

private:
    std::mutex lock_;
    std::vector<TServerNotice> pending_;
};

// The process's queue, which the server window empties.
TServerNotices& ServerNotices();

}  // namespace acctserver
