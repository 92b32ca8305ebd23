#pragma once

#include <exception>
#include <string>

namespace base {

// The root of the suite's exceptions, as the class library's Exception: a message that a
// handler shows to the user.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    void SetMessage(std::string message) { message_ = std::move(message); }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A text that is no number or date, or a number out of range for its type.
class EConvertError : public Exception {
    using Exception::Exception;
};

// A file that cannot be opened, read or written; ErrorCode is the system's error number.
class EInOutError : public Exception {
public:
    EInOutError(std::string message, int errorCode = 0)
        : Exception(std::move(message)), errorCode_(errorCode) {}
    int ErrorCode() const noexcept { return errorCode_; }

private:
    int errorCode_;
};

// The silent exception: ends an operation without a message.
class EAbort : public Exception {
    using Exception::Exception;
};

// Floating-point arithmetic faults.
class EMathError : public Exception {
    using Exception::Exception;
};
class EInvalidOp : public EMathError {
    using EMathError::EMathError;
};
class EZeroDivide : public EMathError {
    using EMathError::EMathError;
};
class EOverflow : public EMathError {
    using EMathError::EMathError;
};
class EUnderflow : public EMathError {
    using EMathError::EMathError;
};

// Integer arithmetic faults.
class EIntError : public Exception {
    using Exception::Exception;
};
class EDivByZero : public EIntError {
    using EIntError::EIntError;
};
class EIntOverflow : public EIntError {
    using EIntError::EIntError;
};

// A list index out of bounds, a duplicate in a sorted list that refuses them, and the like.
class EListError : public Exception {
    using Exception::Exception;
};
class EStringListError : public EListError {
    using EListError::EListError;
};

// A call that is not valid in the object's present state.
class EInvalidOperation : public Exception {
    using Exception::Exception;
};

// Data access: the data sets' and the database engine's errors derive from it.
class EDatabaseError : public Exception {
    using Exception::Exception;
};

// Throws EAbort, as the class library's Abort procedure.
[[noreturn]] void Abort();

}  // namespace base
