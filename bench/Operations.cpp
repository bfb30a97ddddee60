/*
 * Looks up a named operation, times its body repeatedly inside this process and prints the median.
 * Preparation happens while the operation is built and the result check follows the loop, so
 * neither enters a sample. Body and check communicate only through state they share.
 */
#include "bench/Operations.h"

#include "app/Card.h"
#include "bench/Process.h"
#include "platform/Text.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

struct TOperation
{
    std::function<void()> Body;  // timed
    std::function<void()> Check; // after the last run, not timed
};

void Expect(bool ok, const std::string& what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// The card of the plan: whole, or its first rows, as the window's view waits for.
TOperation Card(const TBenchLayout& layout, size_t rowLimit)
{
    // Both closures hold this one string, so the check sees what the last body run wrote; each run
    // overwrites the one before.
    auto card = std::make_shared<std::string>();
    const auto plan = platform::FromUtf8(layout.PlanXml);
    const auto stylesheet = platform::FromUtf8(layout.CardStylesheet);
    return {[card, plan, stylesheet, rowLimit] {
                *card = landex::app::MakeCard(plan, stylesheet, {.rowLimit = rowLimit, .signature = {}});
            },
            [card] { Expect(card->find("Земельных участков") != std::string::npos, "card: no parcel count"); }};
}

TOperation Make(const std::string& name, const TBenchLayout& layout)
{
    if (name == "card-view")
        return Card(layout, CardViewRows);
    throw std::runtime_error("unknown operation " + name);
}

} // namespace

void RunOperation(const std::string& name, const TBenchLayout& layout, int reps, bool warmup)
{
    const auto operation = Make(name, layout);
    std::vector<double> seconds;
    // With reps 3 and warmup, i goes from -1 to 2: the body runs four times and three samples are
    // kept.
    for (int i = warmup ? -1 : 0; i < reps; ++i) {
        const auto start = std::chrono::steady_clock::now();
        operation.Body();
        if (i >= 0)
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    operation.Check();
    std::printf("%.9f\n", Median(seconds));
}
