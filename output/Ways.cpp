#include "output/Ways.h"

#include "output/Commands.h"

// A text that the window shows in its own language: lupdate reads this as
// Qt's QT_TRANSLATE_NOOP (app/CMakeLists.txt) into the window's
// translations, in the context the window looks them up in; here, without
// Qt, it is the English text itself.
#define TRANSLATABLE(context, text) text

namespace zenkora {

const Way kCounterSearchWay = {
    "counter", TRANSLATABLE("Messages", "running the counter search on the %1 x %2 grid"),
    TRANSLATABLE("Messages", "replays"),
    [](const WayRequest& r) { return WayResult{RunCounterSearch(r.State, r.Host)}; },
    TRANSLATABLE("Messages", "the counter search")};

const Way kRecursiveSearchWay = {
    "recursive", TRANSLATABLE("Messages", "running the recursive search on the %1 x %2 grid"),
    TRANSLATABLE("Messages", "levels"),
    [](const WayRequest& r) { return WayResult{RunRecursiveSearch(r.State, r.Host, r.Recursive)}; },
    TRANSLATABLE("Messages", "the recursive search")};

// Its steps are partial paths extended by a cell.
const Way kFastSearchWay = {
    "fast", TRANSLATABLE("Messages", "running the fast search on the %1 x %2 grid"),
    TRANSLATABLE("Messages", "nodes"),
    [](const WayRequest& r) { return WayResult{RunFastSearch(r.State, r.Host, r.From)}; },
    TRANSLATABLE("Messages", "the fast search")};

// Its steps are draws. The sampler counts the grid's paths as it weighs
// them, so the run learns the total.
const Way kRandomPathsWay = {
    "sample", TRANSLATABLE("Messages", "drawing random paths on the %1 x %2 grid"),
    TRANSLATABLE("Messages", "draws"), [](const WayRequest& r) {
      const SampleTally t = RunSample(r.State, r.Host, r.Samples, r.Seed);
      return WayResult{t.Tally, t.Total};
    }};

const Way kPathCountWay = {"count", TRANSLATABLE("Messages", "counting the paths of the %1 x %2 grid"),
                           nullptr, nullptr};

}  // namespace zenkora
