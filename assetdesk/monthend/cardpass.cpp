#include "assetdesk/monthend/cardpass.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "assetdesk/cards/cardtexts.h"
#include "assetdesk/cards/transaction.h"
#include "assetdesk/depreciation/batchinputreader.h"
#include "assetdesk/depreciation/depreciationinputs.h"
#include "assetdesk/depreciation/depreciationrows.h"
#include "platform/base/exceptions.h"
#include "platform/base/formatting.h"
#include "platform/base/strutils.h"
#include "platform/bde/sqltext.h"
#include "platform/bde/valuetext.h"

namespace assetdesk {

using bde::QuotedStr;

namespace {

double NotNegative(double x) {
    return std::isnan(x) || x < 0 ? 0 : x;
}

const char* const ChangesFailure = "不能连接数据库，无法取得卡片变动数据";
const char* const StatesFailure = "不能连接数据库，无法取得使用状况数据";
const char* const OpenFailure = "打开数据库失败！";
const char* const SaveFailure = "保存折旧计算数据失败。";

// The save writes a card only where one of its figures would change, as most do not when the
// month is run again; a NULL figure, or a NULL original value its net value comes from, is
// written as before.
const char* const CardChanged =
    "(FA_KP.yzjl is null or FA_KP.yzjl<>r.zjl or FA_KP.yzje is null or FA_KP.yzje<>r.zj or "
    "FA_KP.ljzj is null or FA_KP.ljzj<>r.ljzj or FA_KP.jz is null or FA_KP.yz is null or "
    "FA_KP.jz<>FA_KP.yz-r.ljzj)";

// An amount of the save as a float literal of fifteen digits, the figures of FloatToStr: a
// decimal literal is typed by its digits, and the save's plan would be made anew for every
// batch whose amounts have other digits. The digits are those of printf's "%.14e".
void AppendFloatLiteral(std::string& text, double x) {
    char digits[32];
    const auto written =
        std::to_chars(digits, digits + sizeof digits, x, std::chars_format::scientific, 14);
    text.append(digits, written.ptr);
}

}  // namespace

TCardPass::TCardPass(TMonthContext context, TPassKind kind, TPassHooks hooks)
    : c_(std::move(context)), kind_(kind), hooks_(std::move(hooks)) {}

bool TCardPass::LoadMonthData() {
    const std::string month = c_.session().BusinessMonth();
    const std::string previous = PreviousMonth(month);
    const std::string company = c_.card.Company();
    changes_.clear();
    states_.clear();
    earlierImpaired_.clear();
    try {
        TQueryRows rows = c_.db().Select(
            "select bddbh, gddm, bdlx from FA_BDD where " + company +
            " and ysh='1' and ((bdlx in ('G','Z','J','C','A','L','B') and bdrq like " +
            QuotedStr(previous + "%") + ") or (bdlx in ('S','F','N') and bdrq like " +
            QuotedStr(month + "%") + ")) order by bddbh");
        for (std::size_t i = 0; i < rows.rows.size(); ++i)
            changes_[bde::DisplayText(rows.Value(i, "gddm"))] +=
                bde::DisplayText(rows.Value(i, "bdlx"));
        TQueryRows earlier = c_.db().Select(
            "select distinct gddm from FA_BDD where " + company +
            " and bdlx='B' and ysh='1' and bdrq<" + QuotedStr(previous));
        for (const auto& row : earlier.rows) earlierImpaired_.insert(bde::DisplayText(row[0]));
    } catch (const base::Exception&) {
        c_.card.Show(TCardMessage::Kind::Error, ChangesFailure);
        return false;
    }
    try {
        TQueryRows rows = c_.db().Select("select zkdm, jtzj from FA_SYZK where " + company +
                                         " order by zkdm");
        for (std::size_t i = 0; i < rows.rows.size(); ++i)
            states_.emplace(bde::DisplayText(rows.Value(i, "zkdm")),
                            bde::DisplayText(rows.Value(i, "jtzj")));
    } catch (const base::Exception&) {
        c_.card.Show(TCardMessage::Kind::Error, StatesFailure);
        return false;
    }
    return true;
}

bool TCardPass::LoadCards(const std::string& bmdm, const std::string& lbdm, bool prefix) {
    cards_.clear();
    read_ = 0;
    more_ = false;
    try {
        pages_ = c_.procedures.OpenPages(MonthOpeningRowsProvider,
                                         {{"@gsdm", c_.session().GszCompanyCode},
                                          {"@sYM", c_.session().BusinessMonth()},
                                          {"@bmdm", bmdm},
                                          {"@lbdm", lbdm},
                                          {"@stype", prefix ? "1" : "0"}},
                                         PageSize());
        more_ = true;
        ReadPage();
        return true;
    } catch (const base::Exception& failure) {
        more_ = false;
        c_.card.Show(TCardMessage::Kind::Error, std::string(OpenFailure) + failure.what());
        return false;
    }
}

int TCardPass::PageSize() const {
    return std::max(1, c_.options.pageSize);
}

void TCardPass::ReadPage() {
    TQueryRows rows = pages_->Next();
    if (!rows.Empty()) {
        // Each column found once for the page.
        const TMonthValuesColumns values(rows);
        const std::size_t bmmc = rows.Column("bmmc"), zkdm = rows.Column("zkdm"),
                          yzje = rows.Column("yzje"), kpbh = rows.Column("kpbh"),
                          kpgzzl = rows.Column("kpgzzl"), kpljgzl = rows.Column("kpljgzl"),
                          ygzl = rows.Column("ygzl");
        for (const std::vector<data::Variant>& row : rows.rows) {
            auto number = [&](std::size_t column) {
                return row.at(column).IsNull() ? 0 : row.at(column).AsFloat();
            };
            cards_.push_back({values.Of(row),
                              bde::DisplayText(row.at(bmmc)),
                              bde::DisplayText(row.at(zkdm)),
                              number(yzje),
                              {static_cast<long long>(number(kpbh)), number(kpgzzl),
                               number(kpljgzl), number(ygzl)}});
        }
    }
    read_ += static_cast<int>(rows.rows.size());
    more_ = static_cast<int>(rows.rows.size()) >= PageSize();
}

void TCardPass::CountTheRest() {
    try {
        while (more_) {
            std::size_t rows = pages_->Next().rows.size();
            read_ += static_cast<int>(rows);
            more_ = static_cast<int>(rows) >= PageSize();
        }
    } catch (const base::Exception&) {
        more_ = false;  // the count stays at the rows read
    }
}

int TCardPass::Total() const {
    return read_ + (more_ ? PageSize() : 0);
}

char TCardPass::RoutineOf(const std::string& gddm) const {
    auto found = changes_.find(gddm);
    bool earlier = earlierImpaired_.count(gddm) > 0;
    if (found == changes_.end() || found->second.empty()) return earlier ? 'R' : 'P';
    // Every record counts: an impairment after a change of rate, state, method or life too.
    return found->second.find('B') != std::string::npos ? 'I' : 'W';
}

TPassResult TCardPass::Run() {
    TPassResult result;
    TDepreciationEngine engine(c_.options.depreciation, hooks_.exceptionBox);
    engine.ExceptionAnswer = 0;
    TBatchInputReader reader(c_.card);
    auto loadFailed = [&](const base::Exception& failure) {
        c_.card.Show(TCardMessage::Kind::Error, std::string(OpenFailure) + failure.what());
        result.end = TPassResult::End::LoadFailed;
        result.total = read_;
        return result;
    };
    try {
        reader.LoadPassValues();
    } catch (const base::Exception& failure) {
        return loadFailed(failure);
    }
    if (kind_ != TPassKind::Check) EnsureWorkTable();
    const std::size_t size = static_cast<std::size_t>(std::max(1, c_.options.batchSize));
    // Where a pass ends early the rest of the rows are counted for its total.
    auto ends = [&](TPassResult::End end) {
        CountTheRest();
        result.end = end;
        result.total = read_;
        return result;
    };
    if (hooks_.progress) hooks_.progress(0, 0, Total());
    int passed = 0;  // the rows before the first card held
    for (;;) {
        // A batch is as many cards as it would be were all of them read at once.
        try {
            while (more_ && cards_.size() < size) ReadPage();
        } catch (const base::Exception& failure) {
            return loadFailed(failure);
        }
        if (cards_.empty()) break;
        const std::size_t to = std::min(cards_.size(), size);
        std::vector<TCardMonthValues> values;
        std::vector<TBatchInputReader::TCardRowValues> rowValues;
        std::vector<std::size_t> computable;  // the batch's cards that are computed
        for (std::size_t i = 0; i < to; ++i) {
            const TPassCard& card = cards_[i];
            auto state = states_.find(card.zkdm);
            if (state == states_.end()) {
                // A state the table does not know stops this card, never the next one.
                result.messages.push_back("资产'" + card.values.gddm + "'的使用状况'" +
                                          card.zkdm + "'不存在，未计算折旧。");
                continue;
            }
            if (state->second == "0") continue;
            values.push_back(card.values);
            rowValues.push_back(card.row);
            computable.push_back(i);
        }
        std::vector<TBatchInputReader::TCardInputs> inputs;
        try {
            inputs = reader.Read(values, rowValues);
        } catch (const base::Exception& failure) {
            return loadFailed(failure);
        }
        // The cards of the batch up to the one the pass ends at, which is neither saved nor
        // counted; the cards before it are.
        std::vector<TComputed> batch;
        std::optional<TPassResult::End> ended;
        int endedAt = 0;  // the row of the card that ended the pass
        for (std::size_t k = 0; k < inputs.size() && !ended; ++k) {
            TComputed computed;
            ended = Compute(engine, inputs[k], cards_[computable[k]], computed, result);
            if (ended) {
                endedAt = passed + static_cast<int>(computable[k]);
                break;
            }
            if (kind_ == TPassKind::Check)
                ++result.computed;
            else
                batch.push_back(computed);
        }
        if (kind_ != TPassKind::Check && !batch.empty()) {
            if (Save(batch, result)) {
                result.computed += static_cast<int>(batch.size());
            } else if (kind_ == TPassKind::Run) {
                return ends(TPassResult::End::SaveFailed);
            }
        }
        if (ended) {
            if (hooks_.progress) hooks_.progress(endedAt, result.computed, Total());
            return ends(*ended);
        }
        passed += static_cast<int>(to);
        cards_.erase(cards_.begin(), cards_.begin() + static_cast<std::ptrdiff_t>(to));
        if (hooks_.progress) hooks_.progress(passed, result.computed, Total());
    }
    result.total = read_;
    return result;
}

std::optional<TPassResult::End> TCardPass::Compute(TDepreciationEngine& engine,
                                                   const TBatchInputReader::TCardInputs& inputs,
                                                   const TPassCard& card, TComputed& computed,
                                                   TPassResult& result) const {
    const TDepreciationInput& in = inputs.input;
    TDepreciationResult r;
    char routine = RoutineOf(in.card.gddm);
    switch (routine) {
        case 'R': r = engine.CalcDepreciationPriorImpaired(in); break;
        case 'P': r = engine.CalcDepreciationPlain(in); break;
        case 'I': r = engine.CalcDepreciationImpaired(in); break;
        default: r = engine.CalcDepreciationWithChangesEx(in); break;
    }
    for (const TEngineNotice& box : r.shown)
        if (box.kind != TEngineNotice::Kind::Exception && hooks_.messageBox) hooks_.messageBox(box);
    if (kind_ == TPassKind::Run && !r.message.empty()) result.messages.push_back(r.message);
    if (kind_ == TPassKind::NextMonth && !base::Trim(r.message).empty())
        result.messages.emplace_back(base::Trim(r.message));
    // Only after a card that spoke does the run's window see its "终止".
    bool spoke = !r.message.empty() || !r.shown.empty();
    bool stop = kind_ == TPassKind::Run && spoke && hooks_.stopRequested && hooks_.stopRequested();
    if (engine.ExceptionAnswer == 2) return TPassResult::End::Aborted;
    if (stop) return TPassResult::End::Stopped;
    if (routine == 'W' && in.card.jzzbj > 0) {
        // The routine for changes knows no reserve: it may not depreciate into it.
        const int m = c_.options.depreciation.monthRateDecimals;
        double ljzj = Round(in.card.ljzj, 2);
        double rest = Round(in.card.yz - ljzj - Round(in.card.jcz, 2) - in.card.jzzbj, 2);
        if (r.zj > rest) {
            r.zj = std::max(rest, 0.0);
            double base = in.card.yz - in.card.jzzbj - Round(in.card.jcz, 2);
            r.zjl = base > 0 ? Round(r.zj / base, m) : 0;
            r.ljzj = Round(ljzj + r.zj + in.ljzjChanges, 2);
        }
    }
    computed = {in.card.gddm,      card.bmmc,          inputs.kpbh,
                NotNegative(r.zj), NotNegative(r.zjl), NotNegative(r.ljzj),
                inputs.yearRowExists};
    if (kind_ == TPassKind::Check && std::fabs(computed.zj - card.yzje) > 0.01 &&
        hooks_.mismatch && !hooks_.mismatch("固定资产：" + in.card.gddm + "  折旧计算不正确。"))
        return TPassResult::End::Aborted;
    return std::nullopt;
}

// The batch's results go into the session's work table in one statement, and from there into
// FA_ZJFP (by the depreciation rows' writer) and FA_KP.
std::string TCardPass::SaveText(const std::vector<TComputed>& batch) const {
    const std::string gsdm = QuotedStr(c_.session().GszCompanyCode);
    std::string values;
    values.reserve(batch.size() * 160);
    for (const TComputed& card : batch) {
        values += values.empty() ? "(" : ",\n(";
        values += QuotedStr(card.gddm);
        values += ", ";
        values += base::IntToStr(card.kpbh);
        for (double amount : {card.zj, card.zjl, card.ljzj}) {
            values += ", ";
            AppendFloatLiteral(values, amount);
        }
        values += ", ";
        values += QuotedStr(card.bmmc);
        values += card.yearRowExists ? ", 0)" : ", 1)";
    }
    return "delete " + std::string(WorkTable) + "\ninsert into " + WorkTable +
           " (gddm, kpbh, zj, zjl, ljzj, bmmc, fresh) values\n" + values + "\n" +
           TDepreciationRows::MonthRowsText(
               c_.session().GszCompanyCode,
               c_.session().GszCurrentYear() + c_.session().BusinessMonth().substr(4, 2),
               WorkTable) +
           "\nupdate FA_KP set yzjl=r.zjl, yzje=r.zj, ljzj=r.ljzj, jz=FA_KP.yz-r.ljzj from " +
           WorkTable + " r where FA_KP.gsdm=" + gsdm + " and FA_KP.kpbh=r.kpbh and " + CardChanged;
}

void TCardPass::EnsureWorkTable() const {
    // A batch names each card once, and the save joins the cards and the year rows by their
    // own keys: the table keeps no key of its own, which every row's insert would pay for.
    try {
        c_.db().Execute("create table " + std::string(WorkTable) +
                        " (gddm char(40) not null, kpbh int not null, zj float not null, zjl float "
                        "not null, ljzj float not null, bmmc varchar(30) null, fresh int not null)");
    } catch (const base::Exception&) {
        // The session made it in an earlier pass; each batch empties it first.
    }
}

bool TCardPass::Save(const std::vector<TComputed>& batch, TPassResult& result) {
    try {
        TTransaction transaction(c_.db());
        c_.db().Execute(SaveText(batch));
        transaction.Commit();
        return true;
    } catch (const base::Exception&) {
        c_.card.Show(TCardMessage::Kind::Error, SaveFailure);
        for (const TComputed& card : batch) result.failedCards.push_back(card.gddm);
        return false;
    }
}

}  // namespace assetdesk
