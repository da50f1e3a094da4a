#include "cli/Modes.h"

#include "output/Commands.h"

namespace zenkora {
namespace {

const Mode kModes[] = {
    {ModeKind::Counter, "counter", true, "replays", "solutions",
     [](SearchState& s, RunHost& host, const CliOptions&) {
       return ModeResult{RunCounterSearch(s, host)};
     }},
    {ModeKind::Recursive, "recursive", true, "levels", "solutions",
     [](SearchState& s, RunHost& host, const CliOptions& o) {
       return ModeResult{RunRecursiveSearch(s, host, RecursiveOptions{o.DeadEndTest})};
     }},
    {ModeKind::Fast, "fast", true, "nodes", "solutions",
     [](SearchState& s, RunHost& host, const CliOptions&) {
       return ModeResult{RunFastSearch(s, host)};
     }},
    {ModeKind::Sample, "sample", false, nullptr, "samples",
     [](SearchState& s, RunHost& host, const CliOptions& o) {
       const SampleTally t = RunSample(s, host, o.Samples, o.Seed);
       return ModeResult{t.Tally, t.Total};
     }},
    {ModeKind::Count, "count", false, nullptr, nullptr, nullptr},
    {ModeKind::Moduli, "moduli", false, nullptr, nullptr, nullptr},
    {ModeKind::Combine, "combine", false, nullptr, nullptr, nullptr},
};

}  // namespace

const Mode& ModeOf(ModeKind kind) {
  for (const Mode& m : kModes)
    if (m.Kind == kind) return m;
  return kModes[0];
}

const Mode* FindSearch(const std::string& name) {
  for (const Mode& m : kModes)
    if (m.Search && name == m.Name) return &m;
  return nullptr;
}

std::string SearchNames() {
  std::vector<std::string> names;
  for (const Mode& m : kModes)
    if (m.Search) names.push_back(m.Name);
  std::string text;
  for (size_t i = 0; i < names.size(); ++i)
    text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  return text;
}

}  // namespace zenkora
