/*
 * Maps opener names to callables of one keyed form and looks up the right that goes with an
 * opener. Plain and keyed openers share the map, so registering a name again replaces the earlier
 * opener of either kind.
 */
#include "common/desk/openerregistry.h"

namespace common {

void TOpenerRegistry::Register(const std::string& name, TOpener opener) {
    // Wrapped to accept a key and ignore it, so that Run needs no distinction.
    openers_[name] = [opener = std::move(opener)](const std::string&) { opener(); };
}

void TOpenerRegistry::RegisterKeyed(const std::string& name, TKeyedOpener opener) {
    openers_[name] = std::move(opener);
}

bool TOpenerRegistry::Has(const std::string& name) const {
    return openers_.count(name) != 0;
}

bool TOpenerRegistry::Run(const std::string& name, const std::string& key) const {
    const auto it = openers_.find(name);
    if (it == openers_.end()) return false;
    // A copy: the opener may register others while it runs.
    const TKeyedOpener opener = it->second;
    opener(key);
    return true;
}

const TOpenerRight* FindOpenerRight(const std::vector<TOpenerRight>& rights,
                                    const std::string& name, const std::string& key) {
    // The first match wins, so a row for one key must stand before the opener's row with a null
    // Key.
    for (const TOpenerRight& right : rights)
        if (name == right.Opener && (!right.Key || key == right.Key)) return &right;
    return nullptr;
}

std::string NotYetProvidedText(const std::string& function) {
    return "功能尚未提供：" + function;
}

}  // namespace common
