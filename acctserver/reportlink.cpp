/*
 * Reaches two C functions of an optional shared library through the formula code's link interface.
 * The first call of OutsideReportLink loads the library, and every later call returns the same
 * object or the same nullptr.
 */
#include "acctserver/reportlink.h"

#include <dlfcn.h>

#include <memory>

namespace acctserver {

namespace {

using ValueFunction = double (*)(const char*);
using CheckFunction = unsigned char (*)(const char*);

class TLoadedReportLink : public common::formula::TReportLink {
public:
    TLoadedReportLink(ValueFunction value, CheckFunction check) : value_(value), check_(check) {}
    double Value(const std::string& text) const override { return value_(text.c_str()); }
    // Any byte other than zero counts as true, not just 1.
    bool Check(const std::string& text) const override { return check_(text.c_str()) != 0; }

private:
    ValueFunction value_;
    CheckFunction check_;
};

std::unique_ptr<TLoadedReportLink> Load() {
    void* library = dlopen("librptlink.so", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    auto value = reinterpret_cast<ValueFunction>(dlsym(library, "ReportLinkValue"));
    auto check = reinterpret_cast<CheckFunction>(dlsym(library, "ReportLinkCheck"));
    // One function without the other is of no use, so the library is released again. On success it
    // stays loaded, because the link keeps pointers into it.
    if (!value || !check) {
        dlclose(library);
        return nullptr;
    }
    return std::make_unique<TLoadedReportLink>(value, check);
}

}  // namespace

const common::formula::TReportLink* OutsideReportLink() {
    // Load runs once, even when threads arrive together. A failure is kept too: a library
    // installed later is found only after a restart.
    static const std::unique_ptr<TLoadedReportLink> link = Load();
    return link.get();
}

}  // namespace acctserver
