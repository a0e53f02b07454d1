/*
 * Turns the run options into played matches and a timed report. RunHeadless picks one of two
 * paths: a career plays its matches in turn in a single World, while independent matches are
 * shared out to threads that build a fresh World per match. Both paths take their World's settings
 * from WorldOptions, fill the report's match list and return the simulated seconds. The clock
 * surrounds whichever path ran, so loading data and building Worlds count as wall time.
 */
#include "game/headless/headless_run.h"

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/resources/data_cache.h"
#include "game/core/data_checks.h"
#include "game/headless/headless_world.h"
#include "game/headless/scratch_directory.h"

namespace Korvath {

namespace {

HeadlessWorldOptions WorldOptions(const HeadlessRunOptions& run, const AutopilotSettings& autopilot) {
  HeadlessWorldOptions w;
  w.dataDirectory = run.dataDirectory;
  w.serviceUrl = run.serviceUrl;
  w.runSeed = run.seed;
  w.frameDelta = 1.0f / static_cast<float>(run.fps);
  w.logLevel = run.logLevel;
  w.autopilot = autopilot;
  return w;
}

/// The career: every match in one World, one store.
double PlayCareer(const HeadlessRunOptions& run, std::vector<MatchReport>& reports) {
  // Declared before the World so that it is destroyed after it: the directory must outlive the
  // store kept in it.
  std::optional<ScratchDirectory> scratch;
  if (!run.saveDirectory) scratch.emplace();
  HeadlessWorldOptions options = WorldOptions(run, AutopilotSettings::Load(run.dataDirectory));
  options.saveDirectory = run.saveDirectory ? *run.saveDirectory : scratch->path();
  options.startLevel = run.level;
  options.name = "career";
  HeadlessWorld world(options);
  // A broken World ends the career early, so the report can hold fewer matches than were asked
  // for.
  for (int i = 0; i < run.matches && !world.broken(); ++i) reports.push_back(world.PlayMatch());
  world.Quit();
  return world.simulatedSeconds();
}

/// Independent matches on `jobs` threads.
double PlayIndependent(const HeadlessRunOptions& run, int jobs, std::vector<MatchReport>& reports) {
  const std::shared_ptr<const engine::DataCache> cache = engine::DataCache::LoadFolder(run.dataDirectory);
  const AutopilotSettings autopilot = AutopilotSettings::FromData(data::Document(*cache, "autopilot.json"));
  // Sized up front because a thread writes only the slot of the index it claimed, which needs no
  // lock and keeps match order.
  reports.assign(static_cast<std::size_t>(run.matches), MatchReport{});
  std::vector<double> simulated(static_cast<std::size_t>(run.matches), 0.0);
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::mutex errorLock;
  std::exception_ptr error;

  const auto work = [&] {
    // The atomic increment hands each index to one thread. A failure stops further claims, while
    // matches already running play on.
    for (int index = next++; index < run.matches && !failed; index = next++) {
      try {
        ScratchDirectory save;
        HeadlessWorldOptions options = WorldOptions(run, autopilot);
        options.dataCache = cache;
        options.saveDirectory = save.path();
        options.firstIndex = index;
        options.startLevel = run.level.value_or(1);
        options.name = fmt::format("match-{}", index);
        HeadlessWorld world(options);
        reports[static_cast<std::size_t>(index)] = world.PlayMatch();
        world.Quit();
        simulated[static_cast<std::size_t>(index)] = world.simulatedSeconds();
      } catch (...) {
        const std::lock_guard<std::mutex> lock(errorLock);
        // The first exception is kept for the caller; one that escaped a thread would terminate
        // the process.
        if (!error) error = std::current_exception();
        failed = true;
      }
    }
  };
  // With 8 jobs and 3 matches this starts 3 threads, since a fourth would find nothing to claim.
  const int threads = std::min(jobs, run.matches);
  std::vector<std::thread> pool;
  pool.reserve(static_cast<std::size_t>(threads));
  for (int i = 0; i < threads; ++i) pool.emplace_back(work);
  for (std::thread& thread : pool) thread.join();
  // Rethrown only after the joins, as the threads use these locals by reference.
  if (error) std::rethrow_exception(error);
  double total = 0.0;
  for (double seconds : simulated) total += seconds;
  return total;
}

}  // namespace

double PeakResidentMegabytes() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

RunReport RunHeadless(const HeadlessRunOptions& options) {
  RunReport report;
  report.version = options.version;
  report.seed = options.seed;
  const auto start = std::chrono::steady_clock::now();
  const double simulated =
      options.jobs ? PlayIndependent(options, *options.jobs, report.matches) : PlayCareer(options, report.matches);
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  report.timing.wallMs = wallSeconds * 1000.0;
  report.timing.simulatedSeconds = simulated;
  // 600 simulated seconds in 3 wall seconds give a factor of 200.
  report.timing.realtimeFactor = wallSeconds > 0.0 ? simulated / wallSeconds : 0.0;
  report.timing.jobs = options.jobs ? std::min(*options.jobs, options.matches) : 1;
  report.timing.peakRssMb = PeakResidentMegabytes();
  return report;
}

}  // namespace Korvath
