/*
 * Answers questions about the hierarchical codes of the payroll client and about rows of the
 * account set. The scheme half is pure text work: a kind letter is turned into a scheme such as
 * "2-2-2", and level lengths read from it are summed to place a code or cut out its parent. The
 * database half builds a select, runs it on a data set shared through TDataModuleClient, reads one
 * value and closes the set again. Because those sets are shared, a result must be copied out
 * before the next select. The schemes come from the session and the general ledger's rules, so a
 * login must have filled them first.
 */
#include "paydesk/session/paycodes.h"

#include <algorithm>

#include "common/session/coderules.h"
#include "common/session/glcodes.h"
#include "common/session/glparams.h"
#include "paydesk/session/datamoduleclient.h"
#include "paydesk/session/payroutines.h"
#include "paydesk/session/paysession.h"
#include "platform/base/conversions.h"
#include "platform/base/exceptions.h"
#include "platform/base/gbk.h"
#include "platform/base/strutils.h"
#include "platform/data/fields.h"

namespace paydesk {

namespace {

using base::QuotedStr;

// Departments are "B" here, while OrgCodeLevelLength and the queries below call them "0"; asking
// this function for "0" gives a blank scheme and so a length of 0.
std::string SchemeOf(char kind) {
    switch (kind) {
        case 'Z':
            return Session().gvLXFJ;
        case 'B':
            return Session().gvBMBMFA;
        case 'G':
            return Session().gvGSBMFA;
        case '4':
            return common::GLCodeRule('4');
        default:
            return {};
    }
}

// The length of a level of a scheme: the one digit at the start of that level.
int LevelLength(const std::string& scheme, int level) {
    // Zero is the answer for a level outside 1 to 10, for a blank scheme and for a level past the
    // scheme's end, so callers can loop upward until they meet it.
    if (level < 1 || level > 10) return 0;
    if (base::Trim(scheme).empty()) return 0;
    int current = 1;
    std::size_t at = 0;
    // Each pass moves to the character after the next "-". In "2-3-4", level 3 steps from position
    // 0 to 2 and then to 4, where the digit is "4"; level 4 finds no further "-" and gives 0.
    while (current < level) {
        at = scheme.find('-', at);
        if (at == std::string::npos || at + 1 >= scheme.size()) return 0;
        ++at;
        ++current;
    }
    // Only one character is read, so a level length is a single digit; anything else at this place
    // raises instead of passing for a missing level.
    const char c = scheme[at];
    if (c < '0' || c > '9')
        throw base::EConvertError("'" + std::string(1, c) + "' is not a valid integer value");
    return c - '0';
}

// Empty pieces are kept: "a;;b" gives three pieces, and an empty text gives one empty piece.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == separator)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

data::TClientDataSet& Pub() { return TDataModuleClient::Instance().ClientDataSetPub; }

}  // namespace

int CodeLevelLength(char kind, int level) {
    return LevelLength(SchemeOf(kind), level);
}

int OrgCodeLevelLength(char kind, int level) {
    const std::string scheme =
        kind == 'G' ? Session().gvGSBMFA : kind == '0' ? Session().gvBMBMFA : std::string();
    return LevelLength(scheme, level);
}

int CodeLevelCount(char kind) {
    return common::CodeRuleLevelCount(SchemeOf(kind));
}

// Adds up level lengths until the sum equals the code's size in bytes. With "2-2-2" a code of 4
// bytes is level 2, while one of 3 bytes passes 2, 4 and 6 without a match and ends with 0 at the
// missing fourth level.
int CodeLevelOfCode(char kind, const std::string& code) {
    if (code.empty() || code.size() > 20) return 0;
    std::size_t sum = 0;
    for (int level = 1; level <= 7; ++level) {
        const int length = CodeLevelLength(kind, level);
        if (length == 0) return 0;
        sum += static_cast<std::size_t>(length);
        if (sum == code.size()) return level;
    }
    return 0;
}

// Finds the first level whose end reaches the code's end and keeps what lies before that level.
// With "2-2-2", "010203" gives "0102", and the incomplete "010" gives "01". A code longer than the
// whole scheme gives an empty text, just like a first-level code.
std::string ParentCodeOf(char kind, const std::string& code) {
    std::size_t sum = 0;
    for (int level = 1; level <= 9; ++level) {
        const int length = CodeLevelLength(kind, level);
        if (length == 0) return {};
        if (code.size() <= sum + static_cast<std::size_t>(length))
            return level == 1 ? std::string() : code.substr(0, sum);
        sum += static_cast<std::size_t>(length);
    }
    return {};
}

// The company comes from the general ledger's parameters here, not from gvGSDM as in
// CodeTreeUnused. The query answers with one row either way, so an empty set counts as no answer
// and gives false.
bool IsLastLevelCode(const std::string& code, char kind) {
    const std::string company = QuotedStr(common::GLParams().CompanyCode);
    std::string sql;
    if (kind == '0')
        sql = "if exists(select bmdm from PubBmxx where (bmdm like " + QuotedStr(code + "%") +
              ") and (bmdm <> " + QuotedStr(code) + ") and (gsdm=" + company +
              "))  select RE='YES' else select RE = 'NO'";
    else if (kind == '4')
        sql = "if exists(select fzdm from GL_Fzxzl where (fzdm like " + QuotedStr(code + "%") +
              ") and (fzdm <> " + QuotedStr(code) + ") and (lbdm='4') and (gsdm=" + company +
              "))  select RE='YES' else select RE = 'NO'";
    else if (kind == 'G')
        sql = "if exists(select gsdm from PubGszl where (gsdm like " + QuotedStr(code + "%") +
              ") and (gsdm <> " + QuotedStr(code) + ")) select RE='YES' else select RE = 'NO'";
    else
        return false;
    data::TClientDataSet& rows = Pub();
    bool last = false;
    try {
        TDataModuleClient::Select(rows, sql);
        last = !rows.IsEmpty() && base::Trim(rows.FieldByName("RE").AsString()) != "YES";
    } catch (const base::Exception&) {
        // The failure is swallowed, and the set is still closed below.
        last = false;
    }
    rows.Close();
    return last;
}

// The highest syzt of the code and all codes under it decides, so one used descendant is enough to
// make the whole tree used.
bool CodeTreeUnused(const std::string& code, char kind) {
    const std::string pattern = QuotedStr(code + "%");
    std::string sql;
    if (kind == 'G')
        sql = "select max(syzt) syzt from PubGszl where (gsdm like " + pattern + ")";
    else if (kind == '0')
        sql = "select max(syzt) syzt from PubBmxx where (bmdm like " + pattern + ")";
    else if (kind == '1')
        sql = "select max(syzt) syzt from GL_xmzl where (xmdm like " + pattern + ")";
    else
        return false;
    // Company rows are themselves keyed by gsdm, so only the other kinds are narrowed to the
    // current company.
    if (kind != 'G') sql += " and (gsdm=" + QuotedStr(Session().gvGSDM) + ")";
    data::TClientDataSet& rows = Pub();
    bool unused = false;
    try {
        TDataModuleClient::Select(rows, sql);
        // This is a text comparison: an empty value or "0" sorts before "1" and means unused.
        if (!rows.IsEmpty()) unused = rows.FieldByName("syzt").AsString() < "1";
    } catch (const base::Exception&) {
        rows.Close();
        ShowMessageBox("打开数据表出错，请退出重试。", pmError);
        return false;
    }
    rows.Close();
    return unused;
}

// The keys "gsdm;lbdm" with the values "01" and "A" become gsdm='01' and lbdm='A'. A key without a
// value is compared with an empty text, and names after the fifth are left out of the condition.
bool RecordExistsByKeys(const std::string& table, const std::string& keyFields,
                        const std::vector<std::string>& keyValues) {
    std::string sql = "Select Count(*) CNT from " + table + " where ";
    std::vector<std::string> names = Split(keyFields, ';');
    for (std::size_t i = 0; i < names.size() && i < 5; ++i) {
        if (i > 0) sql += " and ";
        sql += names[i] + "=" + QuotedStr(i < keyValues.size() ? keyValues[i] : std::string());
    }
    data::TClientDataSet& rows = Pub();
    TDataModuleClient::Select(rows, sql);
    const bool found = !rows.IsEmpty() && rows.FieldByName("CNT").AsInteger() > 0;
    rows.Close();
    return found;
}

std::string LookupValue(const std::string& table, const std::string& keyField,
                        const std::string& keyValue, const std::string& resultField,
                        const std::string& condition) {
    std::string sql = "Select " + resultField + " from " + table + " where (" + keyField + "=" +
                      QuotedStr(keyValue) + ")";
    if (!condition.empty()) sql += " and (" + condition + ")";
    // This lookup runs on ClientDataSetSelectPUB, not on the set behind Pub(), so it does not
    // replace rows that a caller is still reading there.
    data::TClientDataSet& rows = TDataModuleClient::Instance().ClientDataSetSelectPUB;
    TDataModuleClient::Select(rows, sql);
    // The value is taken by position and copied before the set closes, so the result field need
    // not be a plain column name.
    std::string value = rows.IsEmpty() ? std::string() : rows.Fields()[0]->AsString();
    rows.Close();
    return value;
}

std::string MakeMnemonicCode(const std::string& name) {
    // The first character of each initial's block in GB2312 (I, U and V have none).
    static constexpr struct {
        char letter;
        unsigned code;
    } Boundaries[] = {{'A', 0xB0A1}, {'B', 0xB0C5}, {'C', 0xB2C1}, {'D', 0xB4EE}, {'E', 0xB6EA},
                      {'F', 0xB7A2}, {'G', 0xB8C1}, {'H', 0xB9FE}, {'J', 0xBBF7}, {'K', 0xBFA6},
                      {'L', 0xC0AD}, {'M', 0xC2E8}, {'N', 0xC4C3}, {'O', 0xC5B6}, {'P', 0xC5BE},
                      {'Q', 0xC6DA}, {'R', 0xC8BB}, {'S', 0xC8F6}, {'T', 0xCBFA}, {'W', 0xCDDA},
                      {'X', 0xCEF4}, {'Y', 0xD1B9}, {'Z', 0xD4D1}};
    std::string result;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = base::Utf8SequenceLength(static_cast<unsigned char>(name[at]));
        std::string gbk;
        // A character that has no GBK form leaves gbk empty; neither branch below then applies,
        // and the character is skipped.
        try {
            gbk = base::Utf8ToGbk(name.substr(at, length));
        } catch (const base::EConvertError&) {
        }
        at += length;
        if (gbk.size() == 1) {
            char c = gbk[0];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) result += c;
        } else if (gbk.size() == 2) {
            const unsigned code =
                static_cast<unsigned char>(gbk[0]) * 256u + static_cast<unsigned char>(gbk[1]);
            char letter = 0;
            // The table must stay in ascending order, because the search stops at the first
            // boundary above the code and keeps the letter before it. 工 is 0xB9A4, between G
            // (0xB8C1) and H (0xB9FE), so it gives "G"; with 资 the name 工资 becomes "GZ". A code
            // below 0xB0A1 leaves the letter at 0 and adds nothing.
            for (const auto& boundary : Boundaries) {
                if (code < boundary.code) break;
                letter = boundary.letter;
            }
            if (letter) result += letter;
        }
    }
    return result;
}

}  // namespace paydesk
