#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/base/stringlist.h"

namespace vcl {

using WORD = std::uint16_t;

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
    // Copies the source; a kind that cannot take the source raises base::EConvertError.
    virtual void Assign(const TPersistent& source);
    // The object's class name without its namespace ("TEdit").
    std::string ClassName() const;
};

using TNotifyEvent = std::function<void(TObject* sender)>;
// Asked before a change the handler may refuse (a tab change, an up-down step).
using TTabChangingEvent = std::function<void(TObject* sender, bool& allowChange)>;

// A small set of enumeration values, as the class library's sets: Contains, Include,
// Exclude and the << operator that adds an element.
template <typename E>
class TSet {
public:
    TSet() = default;
    TSet(std::initializer_list<E> elements) {
        for (E e : elements) Include(e);
    }
    bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
    void Include(E e) { bits_ |= Bit(e); }
    void Exclude(E e) { bits_ &= ~Bit(e); }
    bool Empty() const { return bits_ == 0; }
    TSet& operator<<(E e) {
        Include(e);
        return *this;
    }
    TSet& operator>>(E e) {
        Exclude(e);
        return *this;
    }
    friend TSet operator+(TSet a, TSet b) { return FromBits(a.bits_ | b.bits_); }
    friend TSet operator-(TSet a, TSet b) { return FromBits(a.bits_ & ~b.bits_); }
    friend TSet operator*(TSet a, TSet b) { return FromBits(a.bits_ & b.bits_); }
    friend bool operator==(const TSet&, const TSet&) = default;
    std::uint64_t Bits() const { return bits_; }
    static TSet FromBits(std::uint64_t bits) {
        TSet s;
        s.bits_ = bits;
        return s;
    }

private:
    static std::uint64_t Bit(E e) { return std::uint64_t{1} << static_cast<unsigned>(e); }
    std::uint64_t bits_ = 0;
};

// An ordered list of texts, each with an optional object, as the class library's TStrings.
// Controls keep their lines and items in one (TMemo::Lines, TComboBox::Items); changing it
// changes what the control shows.
class TStrings : public TPersistent {
public:
    virtual int Count() const = 0;
    virtual std::string Strings(int index) const = 0;
    virtual void SetStrings(int index, const std::string& text) = 0;
    virtual TObject* Objects(int index) const = 0;
    virtual void SetObjects(int index, TObject* object) = 0;
    virtual void Insert(int index, const std::string& text) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    std::string operator[](int index) const { return Strings(index); }
    int Add(const std::string& text);
    int AddObject(const std::string& text, TObject* object);
    void InsertObject(int index, const std::string& text, TObject* object);
    void AddStrings(const TStrings& strings);
    void Assign(const std::vector<std::string>& lines);
    void Assign(const TPersistent& source) override;
    // To and from the string lists of the base library (texts only).
    void Assign(const base::TStringList& source);
    void AssignTo(base::TStringList& target) const;
    // The index of the first text equal to `text` ignoring case, or -1.
    int IndexOf(const std::string& text) const;
    int IndexOfObject(const TObject* object) const;
    void Exchange(int index1, int index2);
    void Move(int curIndex, int newIndex);
    // The lines joined, each ended by CR LF; SetText splits at CR LF, LF or CR.
    std::string Text() const;
    void SetText(const std::string& text);
    std::vector<std::string> ToVector() const;
    // name=value lines.
    std::string Values(const std::string& name) const;
    int IndexOfName(const std::string& name) const;

protected:
    void CheckIndex(int index, int limit) const;
};

class TComponent;

enum TOperation { opInsert, opRemove };
enum TComponentStateFlag { csLoading, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateFlag>;

// A component that is asked for under a name it does not have, or given a name that is taken.
class EComponentError : public base::Exception {
    using Exception::Exception;
};

// The class library's component: owned by another component, which destroys it with itself;
// found by Name among its owner's components.
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    // Raises EComponentError for a name that is no identifier or that the owner already has.
    virtual void SetName(const std::string& name);
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const;
    int ComponentIndex() const;
    // The owned component of that name (case ignored), or nullptr.
    TComponent* FindComponent(const std::string& name) const;
    TComponentState ComponentState() const { return state_; }

    // Asks to be told (Notification with opRemove) when `component` is destroyed.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Destroys every owned component, the last one first.
    void DestroyComponents();

    // A token that expires when the component is destroyed, for work posted to run later.
    std::weak_ptr<void> Lifetime() const { return alive_; }

    // Runs before the destructors, while the object is still whole (a form fires OnDestroy
    // here, whose handlers use the members of the form's own class). Its owner and Free call
    // it; a component destroyed otherwise gets it from its base's destructor only, too late.
    virtual void BeforeDestruction() {}

protected:
    virtual void Notification(TComponent* component, TOperation operation);
    void SetDestroying() { state_.Include(csDestroying); }

private:
    TComponent* owner_ = nullptr;
    std::string name_;
    int tag_ = 0;
    TComponentState state_;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> freeNotifies_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Destroys a component as the class library's Free does: BeforeDestruction, then the
// destructor. Nothing for nullptr.
void Free(TComponent* component);

// For a std::unique_ptr that holds a component without an owner (a modal form, say).
struct FreeDeleter {
    void operator()(TComponent* component) const { Free(component); }
};

// Whether a name may be a component's name: a letter or '_' first, then letters, digits, '_'.
bool IsValidIdent(const std::string& name);

// The component of that name that `owner` owns, as a T: nullptr when the owner has none of that
// name or the one it has is no T.
template <typename T>
T* FindTyped(const TComponent& owner, const std::string& name) {
    return dynamic_cast<T*>(owner.FindComponent(name));
}

// The same for a component the owner is built with: raises EInvalidOperation, naming the owner
// and the component, when there is none of that name and kind.
template <typename T>
T& RequireTyped(const TComponent& owner, const std::string& name) {
    if (T* found = FindTyped<T>(owner, name)) return *found;
    throw base::EInvalidOperation(owner.Name() + " has no " + name + " of the kind asked for");
}

}  // namespace vcl
