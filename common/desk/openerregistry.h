#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace common {

// A client's openers of the functions its commands start, by the opener's name
// ("OpenWageItems"). The module that builds a function registers its opener; the opener
// checks the operator's rights itself. A few openers take a key from their command (a report
// key such as "gzffb", a page number such as "0"); a plain opener is run without it.
using TOpener = std::function<void()>;
using TKeyedOpener = std::function<void(const std::string& key)>;

class TOpenerRegistry {
public:
    void Register(const std::string& name, TOpener opener);
    void RegisterKeyed(const std::string& name, TKeyedOpener opener);
    bool Has(const std::string& name) const;
    // Runs the opener with the key; false, having run nothing, when none is registered.
    bool Run(const std::string& name, const std::string& key) const;

private:
    std::map<std::string, TKeyedOpener> openers_;
};

// A right that an opener not built yet is known to check, with its refusal: the opener holds
// the check once its function is built. A Key of nullptr stands for every key.
struct TOpenerRight {
    const char* Opener;
    const char* Key;
    std::vector<int> Flags;  // any one of them will do
    const char* Refusal;
};
// The row of the opener and key among the rights, or nullptr.
const TOpenerRight* FindOpenerRight(const std::vector<TOpenerRight>& rights,
                                    const std::string& name, const std::string& key);

// What a command whose function is not built yet tells the user.
std::string NotYetProvidedText(const std::string& function);

}  // namespace common
