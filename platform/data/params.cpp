/*
 * Adds parameters to a list, finds them by name and compares lists.
 */
#include "platform/data/params.h"

#include "platform/base/strutils.h"

namespace data {

TParam& TParams::CreateParam(TFieldType type, const std::string& name, TParamType paramType) {
    TParam p;
    p.Name = name;
    p.DataType = type;
    p.ParamType = paramType;
    params_.push_back(std::move(p));
    // The next CreateParam may move the storage and leave this reference dangling.
    return params_.back();
}

TParam* TParams::FindParam(const std::string& name) {
    // Names are not checked for duplicates on creation; the first match wins.
    for (TParam& p : params_)
        if (base::SameText(p.Name, name)) return &p;
    return nullptr;
}

const TParam* TParams::FindParam(const std::string& name) const {
    // The non-const search changes nothing, so sharing it is sound.
    return const_cast<TParams*>(this)->FindParam(name);
}

TParam& TParams::ParamByName(const std::string& name) {
    TParam* p = FindParam(name);
    if (!p) throw base::EDatabaseError("Parameter '" + name + "' not found");
    return *p;
}

bool operator==(const TParam& a, const TParam& b) {
    // Unlike lookup, this minds the case of names.
    return a.Name == b.Name && a.DataType == b.DataType && a.ParamType == b.ParamType &&
           a.Value == b.Value;
}

bool operator==(const TParams& a, const TParams& b) {
    return a.params_ == b.params_;
}

}  // namespace data
