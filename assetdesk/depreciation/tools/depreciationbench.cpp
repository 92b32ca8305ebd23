// Times the depreciation engine alone over 100,000 cards of mixed methods and change states,
// as a month's run would hand them over, and prints the time and the month's total.

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "assetdesk/depreciation/depreciationengine.h"
#include "platform/base/formatting.h"

using namespace assetdesk;

namespace {

constexpr int CardCount = 100000;

TDepreciationInput MakeCard(int i) {
    TDepreciationInput in;
    int methods[] = {2, 2, 2, 3, 4, 5, 6, 6, 7, 2};
    in.card.gddm = "01" + std::to_string(100000 + i);
    in.card.zjff = methods[i % 10];
    in.card.yz = 10000 + (i % 997) * 131.25;
    in.card.yjnx = 5 + i % 16;
    in.card.yyyf = (i * 7) % (in.card.yjnx * 12 + 3);
    in.card.yynx = in.card.yyyf;
    in.card.jczl = (i % 3) * 0.02;
    in.card.jcz = in.card.yz * in.card.jczl;
    in.card.ljzj = in.card.yz * in.card.yyyf / (in.card.yjnx * 12.0 + 6);
    in.businessDate = "20030515";
    if (i % 4 == 0) in.previous = {in.card.yz * 0.008, 0.008};
    in.workload = {50000, 50000, 120.0 + i % 50, 8000};
    in.formulas = {std::string("(1-zjxm06)/(zjxm04*12)"), "zjxm13*zjxm10"};
    if (i % 20 == 1) in.changes.previousMonth = "Z";
    if (i % 30 == 2) in.card.jzzbj = in.card.yz * 0.1;
    return in;
}

}  // namespace

int main() {
    std::vector<TDepreciationInput> cards;
    cards.reserve(CardCount);
    for (int i = 0; i < CardCount; ++i) cards.push_back(MakeCard(i));

    TDepreciationEngine engine({4, 6, true});
    double total = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < CardCount; ++i) {
        const TDepreciationInput& in = cards[i];
        TDepreciationResult r;
        if (i % 30 == 2)
            r = engine.CalcDepreciationImpaired(in);
        else if (i % 20 == 1)
            r = engine.CalcDepreciationWithChangesEx(in);
        else
            r = engine.CalcDepreciationPlain(in);
        if (r.zj > 0) total += r.zj;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << CardCount << " cards in " << base::FloatToStrF(seconds, base::ffFixed, 15, 3)
              << " s (goal < 0.3 s); total depreciation "
              << base::FloatToStrF(total, base::ffFixed, 18, 2) << "\n";
    return 0;
}
