/*
 * Decides whether a category entry may be saved. Check works on trimmed texts and stops at the
 * first failure, filling the refusal with the message, the box to focus and the kind of dialog.
 * Format checks come before the lookups that depend on them, so a parent is sought only for a code
 * whose length fits the rule.
 */
#include "assetdesk/codes/categorychecks.h"

#include <cstdlib>

#include "platform/base/strutils.h"

namespace assetdesk {

namespace {

using base::Trimmed;

bool WholeNumber(const std::string& text, long& value) {
    // Nine digits at most keep the value within a 32-bit long, so atol cannot overflow.
    if (text.empty() || text.size() > 9) return false;
    for (char ch : text)
        if (ch < '0' || ch > '9') return false;
    value = std::atol(text.c_str());
    return true;
}

bool Number(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The whole text must be consumed: "5" passes, while "5%" stops at the sign and is refused.
    return end && *end == '\0';
}

}  // namespace

TCategoryChecks::TCategoryChecks(std::string rule, TCategoryLookups lookups,
                                 bool institutionEdition)
    : rule_(rule), lookups_(std::move(lookups)), institution_(institutionEdition) {}

bool TCategoryChecks::ValidLength(const std::string& code) const {
    return rule_.ValidLength(code);
}

std::string TCategoryChecks::ParentCode(const std::string& code) const {
    return rule_.ParentCode(code);
}

bool TCategoryChecks::Check(const TCategoryEntry& e, TCategoryRefusal& r) const {
    // Fills the refusal and answers false, so a failing check is a single return; when all checks
    // pass the refusal is left untouched.
    auto refuse = [&r](std::string message, TCategoryBox box, bool confirmation = false) {
        r = {std::move(message), box, confirmation};
        return false;
    };
    const std::string code = Trimmed(e.Code);
    const std::string life = Trimmed(e.Life);
    long years = 0;
    if (code.empty()) return refuse("请输入类别代码。", TCategoryBox::Code);
    if (life.empty()) return refuse("使用年限不能为空，请输入。", TCategoryBox::Life);
    // "1000" is the longest life accepted; "1001" and "3.5" are refused here, and "0" by the next
    // check.
    if (!WholeNumber(life, years) || years > 1000)
        return refuse("请输入使用年限", TCategoryBox::Life);
    if (years < 1) return refuse("使用年限不能小于壹，请重新输入。", TCategoryBox::Life);
    if (!ValidLength(code))
        return refuse("类别设置代码分级为：" + rule_.Text() + "请重新输入。", TCategoryBox::Code,
                      true);
    // Under the rule "3-2-2" the code "10101" needs "101" to exist; a first-level code has an
    // empty parent and skips the lookup.
    const std::string parent = ParentCode(code);
    if (!parent.empty() && !lookups_.Exists(parent))
        return refuse("请输入" + code + "类别代码的上级代码。", TCategoryBox::Code, true);
    // A modified category finds its own code, so duplicates are looked for only when adding.
    if (e.Adding && lookups_.Exists(code))
        return refuse("类别代码不能重复，请重新输入。", TCategoryBox::Code);
    if (Trimmed(e.Name).empty()) return refuse("请输入类别名称。", TCategoryBox::Name);
    if (Trimmed(e.Unit).empty()) return refuse("请输入计量单位。", TCategoryBox::Unit);
    if (e.Attribute == 0) {
        // With no method chosen the save stops silently, with no message and no box to focus.
        if (e.Method.empty()) return refuse("", TCategoryBox::None);
        if (e.Method != NoDepreciationMethod)
            return refuse("计提属性为“不提折旧”时，折旧方法只能选择“不提折旧”。",
                          TCategoryBox::Method);
    }
    if (e.Attribute == 1 && e.Method == NoDepreciationMethod)
        return refuse(" 计提属性为“提折旧”时，不能选择“不提折旧”。", TCategoryBox::Method);
    if (!parent.empty() && lookups_.InUse(parent))
        return refuse("代码:" + parent + "已使用，您不能增加子代码。", TCategoryBox::Code);
    if (!institution_) {
        const std::string rate = Trimmed(e.SalvageRate);
        double percent = 0;
        if (!Number(rate, percent) || percent < 0)
            return refuse("请输入净残值率。", TCategoryBox::SalvageRate);
        if (percent >= 100) return refuse("净残值率应在0%~99%之间。", TCategoryBox::SalvageRate);
    }
    return true;
}

}  // namespace assetdesk
