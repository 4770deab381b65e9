#pragma once
// What the benchmarks of the generated reach share: timing, exact number
// texts for the documents' dialogs, the reach as a bed file and the fill
// spacing for a wanted mesh size.
#include <cstddef>
#include <functional>
#include <string>

namespace vorn::bench {

// Wall time of `work`, in seconds.
double secondsOf(const std::function<void()>& work);
// The text of `v` that reads back as the same double (what a dialog is typed).
std::string exactText(double v);
// "met" or "NOT MET", after a target.
const char* verdict(bool met);
// The generated reach of `points` survey points, with `breaklineSegments`
// breakline segments along its banks (0: a vertex every 10 m, as
// vorn_make_reach writes it) and its boundary loops, written as a bed file;
// the error, or empty.
std::string writeReachBed(const std::string& path, std::size_t points,
                          std::size_t breaklineSegments = 10000);
// The uniform fill spacing that puts about `nodes` mesh nodes inside the
// loops of that reach: a node per sqrt(3)/2 s^2 of their area.
double reachFillSpacing(std::size_t points, double nodes);

}  // namespace vorn::bench
