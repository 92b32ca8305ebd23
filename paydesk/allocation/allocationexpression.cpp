/*
 * Converts the base of an allocation type between its stored text and two lists of item names, and
 * turns those lists into a sum over payroll columns. The names are looked up among the category's
 * items and only the column names found there enter the sum, so the stored text itself is not
 * passed on to SQL. Failures are reported through the error string, which is set but not cleared
 * here, so a caller passes it in empty.
 */
#include "paydesk/allocation/allocationexpression.h"

#include "paydesk/wages/wagedatareader.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"

namespace paydesk::allocation {

TAllocationTerms ParseAllocationExpression(const std::string& expression) {
    TAllocationTerms terms;
    bool deducted = false;
    std::string term;
    // Files the collected term under the sign that stood before it. The loop therefore flushes
    // first and takes over the new sign afterwards; in the other order "A-B" would deduct A.
    auto flush = [&] {
        std::string t(base::Trim(term));
        if (!t.empty()) (deducted ? terms.deducted : terms.added).push_back(t);
        term.clear();
    };
    for (char c : expression) {
        if (c == '+' || c == '-') {
            flush();
            deducted = c == '-';
        } else {
            term.push_back(c);
        }
    }
    // The last term has no sign after it to trigger the flush.
    flush();
    return terms;
}

std::string BuildAllocationExpression(const TAllocationTerms& terms, const std::string& typeName,
                                      std::string& error) {
    std::string text;
    for (const std::vector<std::string>* list : {&terms.added, &terms.deducted})
        for (const std::string& name : *list)
            if (name.find_first_of("+-") != std::string::npos) {
                error = "工资项目\"" + name + "\"的名称中含有\"+\"或\"-\"，不能作为分摊的加减项目。";
                return {};
            }
    for (std::size_t i = 0; i < terms.added.size(); ++i)
        text += (i == 0 ? terms.added[i] : "+" + std::string(base::Trim(terms.added[i])));
    for (const std::string& name : terms.deducted) text += "-" + std::string(base::Trim(name));
    // The length is counted in GBK, where a Chinese character takes two bytes, and not in the
    // bytes of the string itself.
    if (base::GbkLength(text) >= 256) {
        error = "定义的\"" + typeName + "\"超过数据库定义的长度,请重新定义公式!";
        return {};
    }
    return text;
}

std::string AllocationColumns(const TAllocationTerms& terms,
                              const std::vector<wages::TWageItem>& items, std::string& error) {
    // A base of deductions only ends here, so its deducted names are not checked against the
    // items.
    if (terms.added.empty()) return {};
    auto column = [&](const std::string& name) -> std::string {
        for (const wages::TWageItem& item : items)
            if (item.name == name && (item.fieldType == "N" || item.fieldType == "I") &&
                wages::IsColumnName(item.fieldName))
                return item.fieldName;
        return {};
    };
    std::string sum;
    for (const std::vector<std::string>* list : {&terms.added, &terms.deducted})
        for (const std::string& name : *list) {
            std::string c = column(name);
            if (c.empty()) {
                error = name + "工资项定义出错!";
                return {};
            }
            // The added list is not empty at this point, so the first term, the one written
            // without a sign, is an added one.
            sum += (sum.empty() ? "" : list == &terms.added ? "+" : "-") + c;
        }
    return sum;
}

}  // namespace paydesk::allocation
