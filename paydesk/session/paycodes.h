#pragma once

#include <string>
#include <vector>

#include "platform/data/dataset.h"

// The payroll client's hierarchical codes: the code schemes by kind letter, the trees filled
// from codes, the questions put to the account set about codes and rows, and the mnemonic of a
// name. A scheme is level lengths of one digit joined by "-" ("2-2-2").
//
// | kind | codes                    | scheme                                   |
// |------|--------------------------|------------------------------------------|
// | "Z"  | employee types           | gvLXFJ                                   |
// | "B"  | departments              | gvBMBMFA                                 |
// | "G"  | companies of a group     | gvGSBMFA                                 |
// | "4"  | budget subjects          | the general ledger's auxiliary kind 4    |
//
// OrgCodeLevelLength reads "G" (companies) and "0" (departments). Any other letter has a blank
// scheme.
namespace paydesk {

int CodeLevelLength(char kind, int level);
int OrgCodeLevelLength(char kind, int level);
// The levels of the kind's scheme; 1 for a blank scheme.
int CodeLevelCount(char kind);
// The level (1 to 7) whose codes are as long as the code; 0 when none is and for a code
// longer than 20 characters.
int CodeLevelOfCode(char kind, const std::string& code);
// The code of the level above; empty for a first-level code.
std::string ParentCodeOf(char kind, const std::string& code);

// Whether no other code of the kind ("G" companies, "0" the company's departments, "4" its
// budget subjects) begins with the code; false for another kind and when the query fails.
bool IsLastLevelCode(const std::string& code, char kind);
// Whether no code beginning with the code is in use (syzt "1"): "G" companies, "0" the
// company's departments, "1" its projects; false for another kind, and with a message when the
// query fails.
bool CodeTreeUnused(const std::string& code, char kind);
// Whether a row of the table has all the values under the key fields (names joined by ";",
// at most five). The table and the field names are the program's; the values are quoted.
// A failing query raises.
bool RecordExistsByKeys(const std::string& table, const std::string& keyFields,
                        const std::vector<std::string>& keyValues);
// The result field of the first row whose key field holds the value (and that meets the
// program's extra condition when one is given), as text; empty when no row does.
std::string LookupValue(const std::string& table, const std::string& keyField,
                        const std::string& keyValue, const std::string& resultField,
                        const std::string& condition = "");

// The mnemonic of a name: ASCII letters and digits upper-cased, other ASCII dropped, a Chinese
// character by the GB2312 boundary of its pinyin initial (no I, U, V; from 匝 on "Z"), symbols
// dropped.
std::string MakeMnemonicCode(const std::string& name);

}  // namespace paydesk
