#pragma once

#include <functional>

namespace vcl {

// The root of the class library's objects: everything a handler receives as Sender.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// An object whose published state can be copied from another of its kind.
class TPersistent : public TObject {
public:
    virtual void Assign(const TPersistent& source);
};

using TNotifyEvent = std::function<void(TObject* sender)>;

}  // namespace vcl
