/*
 * Reads single function calls cut out of an analysis formula, to check their form or to fetch
 * their value. CheckFunctionCall and ComputeFunctionCall both split the call with ReadArguments
 * and look its name up in the Shapes table, which says where the kind and the mode stand. The
 * check answers with a position; the computation turns arguments and conditions into procedure
 * parameters for a TAnalysisSource. RPTLINK has no row in the table, so both functions branch off
 * for it first and hand the report library a text built by ReportLinkText.
 */
#include "common/formula/analysiscalls.h"

#include <algorithm>
#include <array>

#include "platform/base/conversions.h"
#include "platform/base/strutils.h"

namespace common::formula {

namespace {

// This list is the union of SKinds and YKinds, so a new kind has to be entered here and in one of
// those two. Entered here alone, it would pass the check under All yet fall into group W and be
// worth 0.
constexpr std::array<std::string_view, 16> AllKinds{"CJ",  "CD",  "MJ",  "MD",  "JF", "DF",
                                                    "JLS", "DLS", "JNS", "DNS", "JY", "DY",
                                                    "JLY", "DLY", "JNY", "DNY"};
constexpr std::array<std::string_view, 10> SKinds{"CJ", "CD",  "MJ",  "MD",  "JF",
                                                  "DF", "JLS", "DLS", "JNS", "DNS"};
constexpr std::array<std::string_view, 6> YKinds{"JY", "DY", "JLY", "DLY", "JNY", "DNY"};
constexpr std::array<std::string_view, 4> BalanceKinds{"CJ", "CD", "MJ", "MD"};

template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& list, std::string_view kind) {
    return std::find(list.begin(), list.end(), kind) != list.end();
}

// The arguments of a call as both the check and the computation read them: each from after its
// opening quote to the next quote, the next one when ",'" follows. `Next` is the index of the
// character after the last closing quote, or where the reading stopped.
struct TCallArguments {
    std::vector<std::string> Texts;
    std::vector<std::size_t> Starts;  // indexes of each argument's first character
    std::size_t Next = 0;
    int ErrorPosition = -1;  // 1-based, when the syntax breaks off
};

// Reading stops at the first break in the syntax but keeps the arguments read so far. For
// KM('CJ','1001') with nameLength 2 the texts are CJ and 1001, their starts 4 and 9, and Next is
// 14, the index of the closing parenthesis. An empty pair of quotes gives an empty argument.
TCallArguments ReadArguments(std::string_view call, std::size_t nameLength) {
    TCallArguments result;
    std::size_t i = nameLength;
    if (i >= call.size() || call[i] != '(') {
        result.ErrorPosition = static_cast<int>(i) + 1;
        return result;
    }
    if (i + 1 >= call.size() || call[i + 1] != '\'') {
        result.ErrorPosition = static_cast<int>(i) + 2;
        return result;
    }
    std::size_t start = i + 2;
    for (;;) {
        const std::size_t quote = call.find('\'', start);
        if (quote == std::string_view::npos) {
            result.ErrorPosition = static_cast<int>(call.size()) + 1;
            result.Next = call.size();
            return result;
        }
        result.Texts.emplace_back(call.substr(start, quote - start));
        result.Starts.push_back(start);
        result.Next = quote + 1;
        if (quote + 1 < call.size() && call[quote + 1] == ',') {
            if (quote + 2 < call.size() && call[quote + 2] == '\'') {
                start = quote + 3;
                continue;
            }
            result.ErrorPosition = static_cast<int>(quote) + 3;
            return result;
        }
        // Texts and Next are already filled when this error is set. ComputeFunctionCall relies on
        // that: it tests the character at Next itself and does not look at ErrorPosition.
        if (quote + 1 >= call.size() || call[quote + 1] != ')')
            result.ErrorPosition = static_cast<int>(quote) + 2;
        return result;
    }
}

// Where each function takes its kind and mode, how many arguments it takes, and its set.
struct TFunctionShape {
    std::string_view Name;
    // Indexes count from 0. MinArgs is larger than KindIndex in every row of the table, so a call
    // with enough arguments has its kind.
    std::size_t KindIndex;
    std::size_t ModeIndex;  // npos: no mode
    std::size_t MinArgs, MaxArgs;
    TValueKindSet Kinds;
    const char* Procedure;
    int Lx;  // iLx of the procedure, -1 when it has none
};

constexpr std::size_t NoMode = std::string::npos;

const std::array<TFunctionShape, 10>& Shapes() {
    // KindIndex also picks the parameter list in ComputeFunctionCall: 1 takes the list of
    // BGSP_BXWXQS, and any other value takes that of BGSP_FXJCQS unless the name is KM or KMZ. A
    // row with another layout needs its own branch there.
    static const std::array<TFunctionShape, 10> shapes{{
        {"KM", 0, 2, 2, 3, TValueKindSet::All, "BGSP_KMQS", -1},
        {"KMZ", 0, NoMode, 2, 2, TValueKindSet::All, "BGSP_KMZQS", -1},
        {"BM", 1, 3, 2, 4, TValueKindSet::All, "BGSP_BXWXQS", 0},
        {"XM", 1, 3, 2, 4, TValueKindSet::All, "BGSP_BXWXQS", 1},
        {"WL", 1, 3, 2, 4, TValueKindSet::Partner, "BGSP_BXWXQS", 3},
        {"XJLL", 1, 3, 2, 4, TValueKindSet::CashFlow, "BGSP_BXWXQS", 4},
        {"ZWBW", 2, 4, 3, 5, TValueKindSet::Partner, "BGSP_FXJCQS", 1},
        {"ZWBX", 2, 4, 3, 5, TValueKindSet::Partner, "BGSP_FXJCQS", 0},
        {"ZWXW", 2, 4, 3, 5, TValueKindSet::Partner, "BGSP_FXJCQS", 3},
        {"ZWBXJ", 2, NoMode, 3, 4, TValueKindSet::CrossedCashFlow, "BGSP_FXJCQS", 4},
    }};
    return shapes;
}

const TFunctionShape* ShapeOf(std::string_view name) {
    for (const TFunctionShape& shape : Shapes())
        if (shape.Name == name) return &shape;
    return nullptr;
}

std::string Trimmed(std::string_view text) {
    return std::string(base::Trim(text));
}

// The fallback is used only for an argument that is not there; one written as empty quotes comes
// back empty.
std::string Argument(const std::vector<std::string>& args, std::size_t index,
                     std::string fallback = {}) {
    return index < args.size() ? Trimmed(args[index]) : fallback;
}

// The dates RPTLINK asks for when its period is "C".
std::vector<std::string> ReportLinkDates(const base::TStringList& conditions) {
    const std::string type = Trimmed(conditions.Values("QJLX"));
    const std::string period = Trimmed(conditions.Values("QJ"));
    const std::string year = period.substr(0, 4);
    auto date = [&](int month) {
        return year + (month < 10 ? "0" : "") + std::to_string(month) + "22";
    };
    if (type == "M") return {period + "22"};
    std::vector<std::string> dates;
    if (type == "S") {
        int quarter = 0;
        if (!base::TryStrToInt(period.size() >= 6 ? period.substr(4, 2) : "", quarter) ||
            quarter < 1 || quarter > 4)
            throw EUnevaluableCall("RPTLINK: the period " + period + " is no quarter");
        // Quarter 2 covers months 4 to 6, so period 202402 gives 20240422, 20240522 and 20240622.
        for (int month = quarter * 3 - 2; month <= quarter * 3; ++month)
            dates.push_back(date(month));
        return dates;
    }
    for (int month = 12; month >= 1; --month) dates.push_back(date(month));
    return dates;
}

std::string ComputeReportLink(const std::vector<std::string>& args,
                              const base::TStringList& conditions, const TAnalysisSource& source) {
    const TReportLink* link = source.ReportLink();
    if (!link) throw EUnevaluableCall("The report library is not present");
    const std::string period = Argument(args, 1);
    double sum = 0;
    // C adds up one library value per date from the conditions; another period goes to the library
    // as written, without its outer blanks.
    if (period != "C") {
        sum = link->Value(ReportLinkText(args, period));
    } else {
        for (const std::string& date : ReportLinkDates(conditions))
            sum += link->Value(ReportLinkText(args, date));
    }
    // The literal's constructor raises on a sum that is infinite or not a number, so no such text
    // reaches the formula.
    return TFloatLiteral(sum).AsString();
}

}  // namespace

char ValueKindGroup(std::string_view kind) {
    if (OneOf(SKinds, kind)) return 'S';
    // A star is taken only behind one of the four balance kinds: MD* is in group S, while JF*
    // falls through to W. The size test comes first because kind[2] relies on it.
    if (kind.size() == 3 && kind[2] == '*' && OneOf(BalanceKinds, kind.substr(0, 2))) return 'S';
    if (OneOf(YKinds, kind)) return 'Y';
    return 'W';
}

bool ValueKindAllowed(TValueKindSet set, std::string_view kind) {
    // Starred kinds are settled here, as the lists used by the switch hold none. Under All and
    // Partner the part before the star must be a balance kind: CJ* passes and JF* does not.
    if (!kind.empty() && kind.back() == '*') {
        if (set == TValueKindSet::CashFlow || set == TValueKindSet::CrossedCashFlow) return true;
        return OneOf(BalanceKinds, kind.substr(0, kind.size() - 1));
    }
    switch (set) {
        case TValueKindSet::All:
            return OneOf(AllKinds, kind);
        case TValueKindSet::Partner:
            return OneOf(SKinds, kind);
        case TValueKindSet::CashFlow:
            return (OneOf(SKinds, kind) && !OneOf(BalanceKinds, kind)) || OneOf(YKinds, kind);
        case TValueKindSet::CrossedCashFlow:
            return OneOf(SKinds, kind) && !OneOf(BalanceKinds, kind);
    }
    return false;
}

bool CallModeValid(std::string_view mode) {
    return !mode.empty() && (mode[0] == 'C' || mode[0] == 'S' || mode[0] == 'W');
}

bool IsNumberText(std::string_view text) {
    double value = 0;
    const std::string_view trimmed = base::Trim(text);
    return !trimmed.empty() && base::TryStrToFloat(trimmed, value);
}

int CharacterPosition(std::string_view text, std::size_t index) {
    int position = 1;
    // UTF-8 continuation bytes have the top bits 10 and are not counted. In 公+1 the plus is at
    // byte index 3, and the one lead byte before it gives position 2. An index at or past the end
    // gives the number of characters plus one.
    for (std::size_t i = 0; i < index && i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++position;
    return position;
}

std::string BlankText(std::size_t n) {
    return std::string(n, ' ');
}

std::string UpperCaseWide(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

const std::vector<std::string>& AnalysisFunctionNames() {
    static const std::vector<std::string> names{"KM",   "KMZ",  "BM",   "XM",    "WL",     "XJLL",
                                                "ZWBW", "ZWBX", "ZWXW", "ZWBXJ", "RPTLINK"};
    return names;
}

TFunctionCallPlace FindFunctionCall(std::string_view formula) {
    for (const std::string& name : AnalysisFunctionNames()) {
        // The parenthesis is part of the search, so KM does not match the start of KMZ(, nor ZWBX
        // that of ZWBXJ(.
        const std::size_t at = formula.find(name + "(");
        if (at == std::string_view::npos) continue;
        TFunctionCallPlace place;
        place.Start = at;
        place.Name = name;
        const std::size_t close = formula.find(')', at + name.size());
        if (close != std::string_view::npos) place.End = close + 1;
        return place;
    }
    return {};
}

bool HasFunctionCall(std::string_view formula) {
    return FindFunctionCall(formula).Found();
}

std::string ReportLinkText(const std::vector<std::string>& arguments, const std::string& period) {
    // Missing arguments read as empty, since ComputeReportLink does not count them. The call's own
    // second argument gives way to `period`: RPTLINK('A','C','B','D') with 20240322 becomes
    // RPTLINK(A,20240322,'B',D).
    auto arg = [&](std::size_t i) { return i < arguments.size() ? arguments[i] : std::string(); };
    return "RPTLINK(" + arg(0) + "," + period + ",'" + arg(2) + "'," + arg(3) + ")";
}

int CheckFunctionCall(std::string_view call, std::string_view name, const TReportLink* reportLink) {
    const TCallArguments args = ReadArguments(call, name.size());
    auto at = [&](std::size_t index) { return CharacterPosition(call, index); };
    // Syntax errors leave first. Past this line the call is well formed and Next is the index of
    // its closing parenthesis.
    if (args.ErrorPosition >= 0) return CharacterPosition(call, args.ErrorPosition - 1);
    const std::size_t count = args.Texts.size();
    const std::size_t close = args.Next;  // the ")"
    if (name == "RPTLINK") {
        if (count > 4) return at(args.Starts[4]);
        if (count < 4) return at(close);
        const std::string& period = args.Texts[1];
        int digits = 0;
        if (period != "C" && !(period.size() == 8 && base::TryStrToInt(period, digits)))
            return at(args.Starts[1]);
        if (!reportLink) return 2;
        return reportLink->Check(ReportLinkText(args.Texts, period == "C" ? "20001222" : period))
                   ? -1
                   : 2;
    }
    const TFunctionShape* shape = ShapeOf(name);
    if (!shape) return 1;
    if (count > shape->MaxArgs) return at(args.Starts[shape->MaxArgs]);
    if (count < shape->MinArgs) return at(close);
    // The kind is compared untrimmed here, unlike in ComputeFunctionCall. In KM('XX','1001') it
    // starts at index 4, so the result is 5.
    if (!ValueKindAllowed(shape->Kinds, args.Texts[shape->KindIndex]))
        return at(args.Starts[shape->KindIndex]);
    // The mode is checked only when it is written; ComputeFunctionCall supplies C for one left
    // out.
    if (shape->ModeIndex != NoMode && count > shape->ModeIndex &&
        !CallModeValid(args.Texts[shape->ModeIndex]))
        return at(args.Starts[shape->ModeIndex]);
    return -1;
}

std::string ComputeFunctionCall(std::string_view call, std::string_view name,
                                const base::TStringList& conditions, TAnalysisSource& source) {
    std::string text(call);
    // The bracket takes three bytes and the colon one, so the arguments are read from `text` after
    // the replacement, and their indexes no longer fit `call`.
    for (std::size_t at = text.find("『"); at != std::string::npos; at = text.find("『", at))
        text.replace(at, std::string_view("『").size(), ":");
    const TCallArguments read = ReadArguments(text, name.size());
    const std::vector<std::string>& args = read.Texts;
    // RPTLINK must leave before the table lookup, which would make it worth 0.
    if (name == "RPTLINK") return ComputeReportLink(args, conditions, source);
    const TFunctionShape* shape = ShapeOf(name);
    if (!shape || args.size() <= shape->KindIndex) return "0";
    const std::string kind = Argument(args, shape->KindIndex);
    const char group = ValueKindGroup(kind);
    if (group == 'W') return "0";
    const std::string rangeName = group == 'S' ? "QSFW" : "FAH";
    int range = 0;
    if (!base::TryStrToInt(base::Trim(conditions.Values(rangeName)), range))
        throw EUnevaluableCall("The condition " + rangeName + " is not an integer");
    if (read.Next >= text.size() || text[read.Next] != ')') return "0";

    const std::string type = Trimmed(conditions.Values("QJLX"));
    const std::string period = Trimmed(conditions.Values("QJ"));
    const std::string company = Trimmed(conditions.Values("GSDM"));
    // KMZ sends no mode. ZWBXJ has none in its shape, yet its procedure takes CS2; index 4 lies
    // beyond the four arguments the check allows, so a checked call sends C.
    const std::string mode = shape->ModeIndex == NoMode && name != "ZWBXJ"
                                 ? std::string()
                                 : Argument(args, name == "ZWBXJ" ? 4 : shape->ModeIndex, "C");
    std::vector<TProcedureArgument> params;
    if (name == "KM") {
        params = {{"Qslb", kind},   {"Kmdm", Argument(args, 1)},
                  {"Qsfw", range},  {"Qjlx", type},
                  {"Qj", period},   {"Cs2", mode},
                  {"Gsdm", company}};
    } else if (name == "KMZ") {
        params = {{"Qslb", kind}, {"Qsfw", range}, {"Kmzdm", Argument(args, 1)},
                  {"Qjlx", type}, {"Qj", period},  {"Gsdm", company}};
    } else if (shape->KindIndex == 1) {
        // BM, XM, WL and XJLL share this procedure and are told apart by iLx. The third argument
        // may be left out and is then sent empty.
        params = {{"iLx", shape->Lx},
                  {"Dm", Argument(args, 0)},
                  {"Qslb", kind},
                  {"Qsfw", range},
                  {"Qjlx", type},
                  {"Qj", period},
                  {"Kmdm", Argument(args, 2)},
                  {"CS2", mode},
                  {"Gsdm", company}};
    } else {
        params = {{"iLx", shape->Lx},
                  {"Dm", Argument(args, 0)},
                  {"Dmf", Argument(args, 1)},
                  {"Qslb", kind},
                  {"Qsfw", range},
                  {"Kmdm", Argument(args, 3)},
                  {"Qjlx", type},
                  {"Qj", period},
                  {"CS2", mode},
                  {"Gsdm", company}};
    }
    // Only the procedure call is guarded, so an EUnevaluableCall raised above still reaches the
    // caller.
    try {
        const std::string result = Trimmed(source.CallProcedure(shape->Procedure, params));
        // An empty text would end up as () in the formula.
        return result.empty() ? "0" : result;
    } catch (const base::Exception&) {
        return "0";
    }
}

}  // namespace common::formula
