#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "assetdesk/depreciation/batchinputreader.h"
#include "assetdesk/depreciation/depreciationengine.h"
#include "assetdesk/monthend/monthcontext.h"

// The card pass shared by the depreciation run, the close's check of the month and the close's
// computation of the next month: each card of the month-opening rows goes through the engine
// routine its change records call for, and its results are written (or, for the check,
// compared with what is stored). The month-opening rows come a page at a time and a page's
// cards leave as their batches are done, so that the pass holds a page, not the company. Cards
// go in batches: the inputs of a batch are read in a few selects, its writes go in one request
// inside a transaction of their own.
namespace assetdesk {

enum class TPassKind { Run, Check, NextMonth };

// A card of the month-opening rows.
struct TPassCard {
    TCardMonthValues values;
    std::string bmmc;   // the department at the month's opening, named in FA_ZJFP
    std::string zkdm;   // usage state
    double yzje = 0;    // the month's stored amount
    // The card's number, its stored workload figures and the month's workload.
    TBatchInputReader::TCardRowValues row;
};

struct TPassHooks {
    TExceptionPrompt exceptionBox;  // the engine's exception box
    // The engine's message boxes: an impaired card's anomalies, a method without formulas.
    std::function<void(const TEngineNotice& box)> messageBox;
    // The run's pass only: after a card whose engine gave a message or showed a box, the
    // window takes its pending input; true stops the pass at that card, which is not saved.
    std::function<bool()> stopRequested;
    // At the start, after each batch and where the pass ends early: the rows passed (skipped
    // ones too), the cards computed and the rows in all: those read so far and, while more
    // are to come, one page more.
    std::function<void(int position, int computed, int total)> progress;
    // The check's warning "固定资产：x  折旧计算不正确。": true ignores it, false aborts.
    std::function<bool(const std::string& text)> mismatch;
};

struct TPassResult {
    enum class End { Completed, Stopped, Aborted, SaveFailed, LoadFailed };
    End end = End::Completed;
    int total = 0;     // cards of the month-opening rows
    int computed = 0;  // cards computed (and, but for the check, saved); skipped ones not
    // The engine's texts as it gave them (trimmed by the next month's pass; none from the
    // check) and the cards skipped for an unknown usage state.
    std::vector<std::string> messages;
    std::vector<std::string> failedCards;  // cards of batches whose writes failed
    bool Ok() const { return end == End::Completed && failedCards.empty(); }
};

class TCardPass {
public:
    TCardPass(TMonthContext context, TPassKind kind, TPassHooks hooks = {});

    // The change list, the usage states and the earlier impairments of the month. False, with
    // its message shown, when one of them cannot be read.
    bool LoadMonthData();
    // Opens the month-opening rows and reads their first page; department and category codes
    // empty for all, `prefix` for codes beginning with them. False with "打开数据库失败！" on a
    // failure.
    bool LoadCards(const std::string& bmdm = {}, const std::string& lbdm = {}, bool prefix = false);
    // Whether the month-opening rows are none at all (known once the cards are loaded).
    bool NoCards() const { return cards_.empty() && !more_; }

    TPassResult Run();

    // The routine a card's change records call for (the pass's own choice, shown for tests):
    // 'P' plain, 'W' with changes, 'I' impaired, 'R' with an earlier impairment.
    char RoutineOf(const std::string& gddm) const;

private:
    struct TComputed {
        std::string gddm, bmmc;
        long long kpbh = 0;
        double zj = 0, zjl = 0, ljzj = 0;
        bool yearRowExists = false;
    };
    // One card through its routine into `computed`; the end of the pass when the card ends
    // it (an abort, a stop, the check's warning aborted), else nothing.
    std::optional<TPassResult::End> Compute(TDepreciationEngine& engine,
                                            const TBatchInputReader::TCardInputs& inputs,
                                            const TPassCard& card, TComputed& computed,
                                            TPassResult& result) const;
    // The next page's cards after those held.
    void ReadPage();
    // The rows after those read, counted and dropped, where a pass ends early.
    void CountTheRest();
    int Total() const;
    int PageSize() const;
    bool Save(const std::vector<TComputed>& batch, TPassResult& result);
    std::string SaveText(const std::vector<TComputed>& batch) const;
    void EnsureWorkTable() const;
    // The session's table of a batch's results on their way to FA_ZJFP and FA_KP.
    static constexpr const char* WorkTable = "#fa_zjrun";

    TMonthContext c_;
    TPassKind kind_;
    TPassHooks hooks_;
    std::map<std::string, std::string> changes_;  // kinds in bddbh order, per card
    std::map<std::string, std::string> states_;   // jtzj per usage state
    std::set<std::string> earlierImpaired_;
    std::unique_ptr<IRowPages> pages_;
    std::deque<TPassCard> cards_;  // read and not yet passed
    int read_ = 0;                 // rows read
    bool more_ = false;            // rows still to read
};

}  // namespace assetdesk
