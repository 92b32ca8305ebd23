/*
 * Gives the library's persistent objects, string lists and components their shared behaviour. The
 * string list methods are built on the few virtual ones a concrete list supplies, so each kind of
 * list gets searching, moving and text conversion from here. Components form a tree in which an
 * owner holds and destroys its components, while free notifications link components across that
 * tree in both directions. Destruction tells the linked components first, then destroys the owned
 * ones, then leaves the owner, so that each list drops its pointer in time.
 */
#include "platform/vcl/classes.h"

#include <cxxabi.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <typeinfo>

#include "platform/base/strutils.h"

namespace vcl {

// ---- TPersistent ----------------------------------------------------------------------------

void TPersistent::Assign(const TPersistent& source) {
    // Reached when no override takes the source; overrides such as TStrings::Assign call it to
    // raise the error for a foreign kind.
    throw base::EConvertError("Cannot assign a " + source.ClassName() + " to a " + ClassName());
}

std::string TPersistent::ClassName() const {
    // typeid sees the object's real class, so "vcl::TEdit" is cut to "TEdit". The demangled buffer
    // comes from malloc and has to go back through std::free; if demangling fails, the raw name is
    // used.
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(*this).name();
    std::free(demangled);
    auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

// ---- TStrings -------------------------------------------------------------------------------

void TStrings::CheckIndex(int index, int limit) const {
    if (index < 0 || index >= limit)
        throw base::EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

int TStrings::Add(const std::string& text) {
    int index = Count();
    Insert(index, text);
    return index;
}

int TStrings::AddObject(const std::string& text, TObject* object) {
    int index = Add(text);
    SetObjects(index, object);
    return index;
}

void TStrings::InsertObject(int index, const std::string& text, TObject* object) {
    Insert(index, text);
    SetObjects(index, object);
}

void TStrings::AddStrings(const TStrings& strings) {
    for (int i = 0; i < strings.Count(); ++i) AddObject(strings.Strings(i), strings.Objects(i));
}

void TStrings::Assign(const std::vector<std::string>& lines) {
    Clear();
    for (const auto& line : lines) Add(line);
}

void TStrings::Assign(const TPersistent& source) {
    auto* strings = dynamic_cast<const TStrings*>(&source);
    if (!strings) {
        TPersistent::Assign(source);
        return;
    }
    // Without this test the Clear below would empty the source before it is copied.
    if (strings == this) return;
    Clear();
    AddStrings(*strings);
}

void TStrings::Assign(const base::TStringList& source) {
    Clear();
    for (int i = 0; i < source.Count(); ++i) Add(source[i]);
}

void TStrings::AssignTo(base::TStringList& target) const {
    target.Clear();
    for (int i = 0; i < Count(); ++i) target.Add(Strings(i));
}

int TStrings::IndexOf(const std::string& text) const {
    for (int i = 0; i < Count(); ++i)
        if (base::SameText(Strings(i), text)) return i;
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
    for (int i = 0; i < Count(); ++i)
        if (Objects(i) == object) return i;
    return -1;
}

void TStrings::Exchange(int index1, int index2) {
    CheckIndex(index1, Count());
    CheckIndex(index2, Count());
    std::string t1 = Strings(index1);
    TObject* o1 = Objects(index1);
    SetStrings(index1, Strings(index2));
    SetObjects(index1, Objects(index2));
    SetStrings(index2, t1);
    SetObjects(index2, o1);
}

void TStrings::Move(int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    // newIndex counts in the list after the removal: Move(0, 2) on a, b, c, d first leaves b, c, d
    // and then gives b, c, a, d.
    CheckIndex(curIndex, Count());
    std::string text = Strings(curIndex);
    TObject* object = Objects(curIndex);
    Delete(curIndex);
    InsertObject(newIndex, text, object);
}

std::string TStrings::Text() const {
    std::string text;
    for (int i = 0; i < Count(); ++i) text += Strings(i) + "\r\n";
    return text;
}

void TStrings::SetText(const std::string& text) {
    Clear();
    std::size_t start = 0;
    // A line end closes a line and does not open another, so "a\r\n" gives one line and "a\r\n\nb"
    // gives "a", "" and "b". This lets SetText take back what Text produced without an extra empty
    // line.
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            Add(text.substr(start));
            break;
        }
        Add(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
}

std::vector<std::string> TStrings::ToVector() const {
    std::vector<std::string> lines;
    for (int i = 0; i < Count(); ++i) lines.push_back(Strings(i));
    return lines;
}

int TStrings::IndexOfName(const std::string& name) const {
    for (int i = 0; i < Count(); ++i) {
        std::string line = Strings(i);
        auto eq = line.find('=');
        if (eq != std::string::npos && base::SameText(line.substr(0, eq), name)) return i;
    }
    return -1;
}

std::string TStrings::Values(const std::string& name) const {
    int i = IndexOfName(name);
    if (i < 0) return {};
    std::string line = Strings(i);
    // Cuts at the first '=', so the line "k=a=b" has the value "a=b". A missing name and an empty
    // value both give an empty text.
    return line.substr(line.find('=') + 1);
}

// ---- TComponent -----------------------------------------------------------------------------

bool IsValidIdent(const std::string& name) {
    if (name.empty()) return false;
    // The character classes of the C library are undefined for negative values, hence the unsigned
    // char.
    auto ok = [](unsigned char c, bool first) {
        return c == '_' || std::isalpha(c) || (!first && std::isdigit(c));
    };
    for (std::size_t i = 0; i < name.size(); ++i)
        if (!ok(static_cast<unsigned char>(name[i]), i == 0)) return false;
    return true;
}

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    state_.Include(csDestroying);
    // Tokens handed out by Lifetime expire here, before any other component is told, so posted
    // work already finds the component gone.
    alive_.reset();
    // Everyone who asked is told first, while this component is still whole.
    auto notifies = freeNotifies_;
    freeNotifies_.clear();
    for (TComponent* c : notifies) {
        // Links are kept on both sides, so the other side's entry goes too; otherwise its own
        // destructor would later notify this component.
        auto& list = c->freeNotifies_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        c->Notification(this, opRemove);
    }
    // Virtual calls on this object now reach TComponent's own versions, as the derived parts are
    // already destroyed.
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
}

void TComponent::SetName(const std::string& name) {
    if (name == name_) return;
    if (!name.empty() && !IsValidIdent(name))
        throw EComponentError("'" + name + "' is not a valid component name");
    // An empty name is allowed for several components of one owner; the others must differ, case
    // ignored, because FindComponent returns the first match.
    if (owner_ && !name.empty()) {
        TComponent* other = owner_->FindComponent(name);
        if (other && other != this)
            throw EComponentError("A component named " + name + " already exists");
    }
    name_ = name;
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw base::EListError("List index out of bounds (" + std::to_string(index) + ")");
    return components_[static_cast<std::size_t>(index)];
}

int TComponent::ComponentIndex() const {
    if (!owner_) return -1;
    auto& list = owner_->components_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (TComponent* c : components_)
        if (base::SameText(c->name_, name)) return c;
    return nullptr;
}

// Registers both components with each other, so whichever is destroyed first tells the other. A
// repeated call adds no second entry.
void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this) return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end())
        freeNotifies_.push_back(component);
    if (std::find(component->freeNotifies_.begin(), component->freeNotifies_.end(), this) ==
        component->freeNotifies_.end())
        component->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    if (!component) return;
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), component),
                        freeNotifies_.end());
    auto& other = component->freeNotifies_;
    other.erase(std::remove(other.begin(), other.end(), this), other.end());
}

void TComponent::InsertComponent(TComponent* component) {
    if (!component || component->owner_ == this) return;
    if (component->owner_) component->owner_->RemoveComponent(component);
    if (!component->name_.empty() && FindComponent(component->name_))
        throw EComponentError("A component named " + component->name_ + " already exists");
    components_.push_back(component);
    component->owner_ = this;
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it == components_.end()) return;
    components_.erase(it);
    // The link is cut before Notification runs. opRemove is therefore also sent for a component
    // that just leaves its owner, not only for one being destroyed.
    component->owner_ = nullptr;
    Notification(component, opRemove);
}

void TComponent::DestroyComponents() {
    // The list is read anew each round, since destroying one component may remove others. Each is
    // taken out first, so its destructor finds no owner to leave.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        RemoveComponent(last);
        Free(last);
    }
}

void Free(TComponent* component) {
    if (!component) return;
    component->BeforeDestruction();
    delete component;
}

// A removal is passed on to the owned components and through them down the tree; an insertion
// stays with the owner.
void TComponent::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove)
        for (TComponent* c : components_)
            if (c != component) c->Notification(component, operation);
}

}  // namespace vcl
