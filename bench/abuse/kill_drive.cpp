// kill -9 at random moments of a drive and of a delivery's payment, on one data folder, round
// after round. Each round is the real game, headless, starting on what the last one left: it
// prints the save and the preferences it loaded (the restart's check), then takes a job and lets
// the autopilot deliver it. Half the rounds are killed at a uniformly random moment of the whole
// run; the other half a few milliseconds after the game announces the payment in its gold ledger
// ("[gold] delivery payment: A -> B"), which it does just before storing it, so those kills land
// in the save's write.
//
// Every restart must load a save and the preferences without a warning, and the gold it loads
// must be the gold before a payment or after it, never anything between or beside:
//
//   kill_drive [--kills N] [--jobs J] [--seed S] [--minutes M] [--game PATH]
//
// --jobs runs J loops side by side, each on its own data folder (the kills are shared out);
// --minutes stops starting rounds after that long (the summary gives the kills made).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kRoundScript = R"(print save
print prefs
drive-route Brackenfarm Ironyard
wait-scene PlayMode 10
wait-active Canvas/JobCargoSelectionPanel 20
call PlayController.SelectJobCargo 0
call PlayController.OnBtnClick LetsPlay
call PlayController.OnBtnClick EasyMode
autodrive 900
wait-active Canvas/CompletePanel 20
)";

struct RunResult {
  std::string output;
  bool killed = false;
  int exitCode = -1;
  double seconds = 0;
  bool sawPayment = false;
};

enum class KillAt { Never, Moment, Payment };

// Runs one round; kills it at `moment` from its start, or `afterPayment` after its payment line.
RunResult RunRound(const std::string& game, const std::filesystem::path& data, const std::filesystem::path& script,
                   KillAt when, std::chrono::microseconds delay) {
  int ends[2];
  if (::pipe(ends) != 0) std::abort();
  const auto start = Clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(ends[1], 1);
    ::dup2(ends[1], 2);
    ::close(ends[0]);
    ::close(ends[1]);
    std::vector<std::string> words = {game, "--headless", "--verbose", "--data-dir", data.string(), "--script",
                                      script.string()};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(ends[1]);
  RunResult result;
  bool killPending = when == KillAt::Moment;
  const Clock::time_point killAt = start + delay;
  char buffer[4096];
  bool open = true;
  while (open) {
    int timeoutMs = 100;
    if (killPending) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - Clock::now()).count();
      timeoutMs = int(std::max<long long>(0, std::min<long long>(left, 100)));
    }
    pollfd fd{ends[0], POLLIN, 0};
    if (::poll(&fd, 1, timeoutMs) > 0) {
      const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
      if (got <= 0) {
        open = false;
      } else {
        result.output.append(buffer, std::size_t(got));
        if (!result.sawPayment && result.output.find("[gold] delivery payment: ") != std::string::npos) {
          result.sawPayment = true;
          if (when == KillAt::Payment) {
            // Busy-wait the few microseconds: a sleep would round them up to the scheduler's tick.
            const auto until = Clock::now() + delay;
            while (Clock::now() < until) {
            }
            ::kill(child, SIGKILL);
            result.killed = true;
          }
        }
      }
    }
    if (killPending && Clock::now() >= killAt) {
      ::kill(child, SIGKILL);
      result.killed = true;
      killPending = false;
    }
  }
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A kill that came after the game had already ended is no kill.
  if (WIFEXITED(status)) {
    result.killed = false;
    result.exitCode = WEXITSTATUS(status);
  }
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return result;
}

struct Loop {
  int index = 0;
  int rounds = 0;
  std::uint32_t seed = 0;
  std::string game;
  std::filesystem::path folder;
  double fullSeconds = 0;
  // Figures.
  int kills = 0, paymentKills = 0, momentKills = 0, restartsChecked = 0, paymentsLanded = 0, paymentsLost = 0;
  std::string failure;
};

std::optional<long long> SavedGold(const std::string& output) {
  static const std::regex save(R"re(\{"CurrentTruck".*"TotalCash":(-?[0-9]+).*"present":true\})re");
  std::smatch m;
  if (!std::regex_search(output, m, save)) return std::nullopt;
  return std::stoll(m[1]);
}

std::vector<std::pair<long long, long long>> Payments(const std::string& output) {
  static const std::regex line(R"(\[gold\] delivery payment: (-?[0-9]+) -> (-?[0-9]+))");
  std::vector<std::pair<long long, long long>> found;
  for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
    found.emplace_back(std::stoll((*it)[1]), std::stoll((*it)[2]));
  return found;
}

// What a restart's output must not say about what it loaded.
std::string Complaint(const std::string& output) {
  for (const char* bad : {"moved it aside", "could not be read", "[prefs] warning", "[prefs] error", "[save] warning",
                          "[save] error", "runtime error:", "ERROR: AddressSanitizer"})
    if (output.find(bad) != std::string::npos) return bad;
  return "";
}

// Says what went wrong as soon as it does; the summary repeats it.
void Fail(Loop& loop, std::string failure) {
  loop.failure = std::move(failure);
  std::fprintf(stderr, "%s\n", loop.failure.c_str());
}

void RunLoop(Loop& loop, Clock::time_point stopAt) {
  std::mt19937 random(loop.seed);
  const std::filesystem::path data = loop.folder / "data";
  const std::filesystem::path script = loop.folder / "round.dms";
  std::ofstream(script) << kRoundScript;
  // What the save may hold now: the gold before the last payment announced, and after it.
  std::set<long long> possible;
  // The first round is left to finish: it sets the folder up and times a whole run.
  for (int round = 0; loop.kills < loop.rounds && loop.failure.empty() && Clock::now() < stopAt; ++round) {
    KillAt when = KillAt::Never;
    std::chrono::microseconds delay{0};
    if (round > 0) {
      if (round % 2 == 1) {
        when = KillAt::Payment;
        delay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random));
      } else {
        when = KillAt::Moment;
        delay = std::chrono::microseconds(
            std::uniform_int_distribution<long long>(0, (long long)(loop.fullSeconds * 1.05e6))(random));
      }
    }
    const RunResult run = RunRound(loop.game, data, script, when, delay);
    const std::string where = "loop " + std::to_string(loop.index) + " round " + std::to_string(round) + ": ";
    if (round == 0) {
      if (run.exitCode != 0 || !run.sawPayment) {
        Fail(loop, where + "the first, whole round did not deliver (exit " + std::to_string(run.exitCode) + ")\n" +
                       run.output.substr(run.output.size() > 3000 ? run.output.size() - 3000 : 0));
        return;
      }
      loop.fullSeconds = run.seconds;
    }
    // A round left to run must finish its delivery: one that fails instead would make every
    // later kill land in a run that never drives.
    if (!run.killed && (run.exitCode != 0 || !run.sawPayment)) {
      Fail(loop, where + "a round that was not killed did not deliver (exit " + std::to_string(run.exitCode) + ")\n" +
                     run.output.substr(run.output.size() > 3000 ? run.output.size() - 3000 : 0));
      return;
    }
    if (const std::string complaint = Complaint(run.output); !complaint.empty()) {
      Fail(loop, where + "the restart said \"" + complaint + "\"\n" + run.output.substr(0, 4000));
      return;
    }
    // The restart's check: what it loaded.
    if (const auto gold = SavedGold(run.output)) {
      if (round > 0 && !possible.count(*gold)) {
        std::string list;
        for (long long value : possible) list += " " + std::to_string(value);
        Fail(loop, where + "loaded gold " + std::to_string(*gold) + ", expected one of" + list);
        return;
      }
      if (round > 0) ++loop.restartsChecked;
      possible = {*gold};
      if (run.output.find("\"Graphics\":") == std::string::npos) {
        Fail(loop, where + "the preferences did not load:\n" + run.output.substr(0, 2000));
        return;
      }
    } else if (!run.killed) {
      Fail(loop, where + "a round that was not killed printed no save:\n" + run.output.substr(0, 2000));
      return;
    }
    for (const auto& [before, after] : Payments(run.output)) {
      if (!possible.count(before)) {
        Fail(loop, where + "paid on top of " + std::to_string(before) + ", which the save did not hold");
        return;
      }
      if (after <= before) {
        Fail(loop, where + "a delivery payment that does not add gold");
        return;
      }
      possible = {before, after};
    }
    if (!run.killed && run.sawPayment) possible.erase(Payments(run.output).back().first);
    if (run.killed) {
      ++loop.kills;
      (when == KillAt::Payment ? loop.paymentKills : loop.momentKills)++;
      // A long run shows it is under way.
      if (loop.kills % 50 == 0) {
        std::printf("loop %d: %d kills, gold %s\n", loop.index, loop.kills,
                    possible.empty() ? "?" : std::to_string(*possible.rbegin()).c_str());
        std::fflush(stdout);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  int kills = 1000;
  int jobs = 4;
  double minutes = 0;  // 0: no limit
  std::uint32_t seed = std::random_device{}();
  std::string game = DM_GAME_PATH;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--kills") kills = std::atoi(argv[i + 1]);
    else if (flag == "--jobs") jobs = std::max(1, std::atoi(argv[i + 1]));
    else if (flag == "--seed") seed = std::uint32_t(std::strtoul(argv[i + 1], nullptr, 10));
    else if (flag == "--game") game = argv[i + 1];
    else if (flag == "--minutes") minutes = std::atof(argv[i + 1]);
    else return std::fprintf(stderr, "usage: kill_drive [--kills N] [--jobs J] [--seed S] [--minutes M] [--game PATH]\n"), 2;
  }
  if ((argc - 1) % 2 != 0) return std::fprintf(stderr, "usage: kill_drive [--kills N] [--jobs J] [--seed S] [--minutes M] [--game PATH]\n"), 2;
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::printf("kill_drive: %d kills in %d loops, seed %u, game %s\n", kills, jobs, seed, game.c_str());
  std::fflush(stdout);
  char pattern[] = "/tmp/dm_kill_drive.XXXXXX";
  const char* root = ::mkdtemp(pattern);
  if (!root) return 2;
  std::vector<Loop> loops(static_cast<std::size_t>(jobs));
  for (int j = 0; j < jobs; ++j) {
    Loop& loop = loops[std::size_t(j)];
    loop.index = j;
    // A kill that comes after the game has ended counts for nothing: a loop runs until it has
    // killed its share.
    loop.rounds = kills / jobs + (j < kills % jobs ? 1 : 0);
    loop.seed = seed + std::uint32_t(j);
    loop.game = game;
    loop.folder = std::filesystem::path(root) / ("loop" + std::to_string(j));
    std::filesystem::create_directories(loop.folder);
  }
  const auto start = Clock::now();
  const auto stopAt = minutes > 0 ? start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(minutes * 60))
                                  : Clock::time_point::max();
  std::vector<std::thread> threads;
  for (Loop& loop : loops) threads.emplace_back([&loop, stopAt] { RunLoop(loop, stopAt); });
  for (std::thread& thread : threads) thread.join();
  int total = 0, payment = 0, moment = 0, checked = 0;
  std::string failures;
  for (const Loop& loop : loops) {
    total += loop.kills;
    payment += loop.paymentKills;
    moment += loop.momentKills;
    checked += loop.restartsChecked;
    if (!loop.failure.empty()) failures += loop.failure + "\n";
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("kill_drive: %d kills (%d in a delivery's payment, %d at a random moment of the run), %d restarts "
              "checked, %s, in %.0f s (seed %u)\n",
              total, payment, moment, checked, failures.empty() ? "0 bad restarts" : "FAILED", seconds, seed);
  if (!failures.empty()) {
    std::fprintf(stderr, "%s", failures.c_str());
    std::printf("data kept in %s\n", root);
    return 1;
  }
  std::filesystem::remove_all(root);
  return 0;
}
