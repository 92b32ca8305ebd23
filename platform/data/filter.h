#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/data/dataset.h"

namespace data {

// A filter condition in the client data sets' language:
//
//   condition  := term { OR term }
//   term       := factor { AND factor }
//   factor     := NOT factor | "(" condition ")" | operand [ test ]
//   test       := ("=" | "<>" | "<" | ">" | "<=" | ">=") operand
//               | [NOT] LIKE operand | IS [NOT] NULL
//   operand    := field | [field name] | 'text' | number | -number | NULL | TRUE | FALSE
//
// Key words and field names are not case-sensitive; a quote inside a text is written twice.
// A text that ends in "*" compared with "=" or "<>" matches the texts that begin with what
// comes before the "*" (unless foNoPartialCompare); LIKE takes "%" for any run of characters
// and "_" for one. A comparison with a Null value is false. A field alone is a condition when
// it is Boolean.
class FilterExpression {
public:
    // Raises EDatabaseError with the reason when the text does not parse.
    static std::unique_ptr<FilterExpression> Parse(const std::string& text);
    ~FilterExpression();

    // Resolves the field names against the data set's fields and checks that the constants
    // fit the fields they are compared with; raises EDatabaseError otherwise.
    void Bind(const TDataSet& dataSet);
    // Whether the data set's record (the one its fields read now) passes.
    bool Evaluate(TFilterOptions options) const;

    struct Node;

private:
    FilterExpression() = default;
    std::unique_ptr<Node> root_;
};

}  // namespace data
