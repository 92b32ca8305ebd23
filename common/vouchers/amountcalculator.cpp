/*
 * Decides whether a key typed into an amount cell opens the calculator, and runs it modally; both
 * steps read the typed text through the same clean-up.
 */
#include "common/vouchers/amountcalculator.h"

#include "common/vouchers/vouchertext.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/vcl/curredit.h"

namespace common {

namespace {

// " 1,234.50 " becomes "1234.50"; text of commas and blanks only becomes empty.
std::string PlainAmount(const std::string& typed) {
    std::string digits;
    for (char c : typed)
        if (c != ',') digits += c;
    return Trimmed(digits);
}

}  // namespace

bool OpensCalculator(const std::string& typed, char key) {
    if (key != '+' && key != '-' && key != '*' && key != '/') return false;
    return !(key == '-' && PlainAmount(typed).empty());
}

bool CalculateTypedAmount(vcl::TComponent* owner, const std::string& typed, char key,
                          double& result) {
    const std::string plain = PlainAmount(typed);
    double start = 0;
    try {
        start = plain.empty() ? 0 : base::StrToFloat(plain);
    } catch (const base::Exception&) {
        // Text such as a lone "-" is no number, so the calculator starts at 0.
        start = 0;
    }
    vcl::TRxCalculator calculator(owner);
    calculator.SetValue(start);
    // The tag carries the key in and the outcome back. A key is at most 255, so a tag left as it
    // was can't pass for the 300 tested below. On false, result is not written.
    calculator.SetTag(static_cast<unsigned char>(key));
    if (!calculator.Execute() || calculator.Tag() < 300) return false;
    result = calculator.Value();
    return true;
}

}  // namespace common
