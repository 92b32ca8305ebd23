/*
 * Stores one employee's typed values and builds the texts by which the editor's rows are found and
 * sorted. SaveRecordPage works in stages: convert all values, apply older edits, mark a save
 * point, post the row and apply it; a failure after the mark returns to the save point. The other
 * two functions only build strings and touch no data set.
 */
#include "paydesk/wages/recordpage.h"

#include "paydesk/wages/wagedataset.h"
#include "platform/base/conversions.h"
#include "platform/base/currency.h"
#include "platform/base/exceptions.h"
#include "platform/base/strutils.h"

namespace paydesk::wages {

namespace {

// A typed number without its first "%" and every ","; empty is 0.
std::string CleanNumber(std::string text) {
    // The sign is dropped without dividing by 100: "1,234.5%" gives "1234.5".
    std::size_t percent = text.find('%');
    if (percent != std::string::npos) text.erase(percent, 1);
    std::erase(text, ',');
    text = std::string(base::Trim(text));
    return text.empty() ? "0" : text;
}

}  // namespace

std::string SaveRecordPage(data::TClientDataSet& rows, const std::vector<TPageValue>& values) {
    std::vector<std::pair<data::TField*, data::Variant>> converted;
    // Nothing is edited in this loop, so a bad value in the last field leaves the earlier ones
    // unwritten too.
    for (const TPageValue& v : values) {
        if (v.text == "." || base::SameText(v.column, "bykl") || base::SameText(v.column, "sycl") ||
            base::SameText(v.column, "grsds"))
            continue;
        data::TField* field = rows.FindField(v.column);
        if (!field) return "Field '" + v.column + "' not found";
        try {
            if (v.type == "N")
                converted.emplace_back(field, data::Variant(base::StrToFloat(CleanNumber(v.text))));
            else if (v.type == "I")
                converted.emplace_back(field, data::Variant(base::StrToInt64(CleanNumber(v.text))));
            else
                converted.emplace_back(field, data::Variant(v.text));
        } catch (const base::Exception& e) {
            return e.Message();
        }
    }
    // Edits pending from before go first, so that a refusal below takes back this row only.
    if (std::string earlier = ApplyWageChanges(rows); !earlier.empty()) return earlier;
    int savePoint = rows.SavePoint();
    try {
        rows.Edit();
        for (auto& [field, value] : converted) field->SetValue(value);
        rows.Post();
    } catch (const base::Exception& e) {
        // Cancel drops an edit not yet posted; the save point takes back what reached the change
        // log.
        rows.Cancel();
        rows.SetSavePoint(savePoint);
        return e.Message();
    }
    std::string error = ApplyWageChanges(rows);
    // The row was already posted when the server refused it, so Cancel would come too late.
    if (!error.empty()) rows.SetSavePoint(savePoint);
    return error;
}

std::string EmployeeFindFilter(const std::string& column, const std::string& text) {
    if (text.empty() || (column == "bmmc" && text == "全部部门")) return {};
    // "zs" typed for zjm becomes zjm like 'ZS%'; the wildcard is added before quoting so that it
    // stands inside the literal.
    std::string value = column == "zjm" ? base::UpperCase(text) : text;
    return column + " like " + base::QuotedStr(value + "%");
}

TDisplayOrder DisplayOrderIndex(const std::string& mainField, bool mainDescending,
                                const std::string& secondField, bool secondDescending) {
    TDisplayOrder order;
    if (mainField.empty()) return order;
    order.fields = mainField + (secondField.empty() ? "" : ";" + secondField);
    if (mainDescending) order.descending = mainField;
    // The two directions are independent: bmmc ascending and zydm descending gives the fields
    // "bmmc;zydm" and the descending list "zydm".
    if (!secondField.empty() && secondDescending)
        order.descending += (order.descending.empty() ? "" : ";") + secondField;
    return order;
}

}  // namespace paydesk::wages
