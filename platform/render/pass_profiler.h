#pragma once
// Where a frame's GPU time goes, pass by pass: GL timer queries around each pass where the
// context has them (desktop GL 3.3), read back a few frames later so nothing waits; where it
// has none (GLES without the disjoint-timer extension), or when asked, each pass is finished
// (glFinish) and timed on the CPU, which stalls the pipeline and so is only done while
// profiling. Besides time, each pass counts its draw calls, triangles and state changes
// (program, vertex array, texture, framebuffer and fixed-function switches).
#include <array>
#include <string>
#include <vector>

namespace dm {

enum class RenderPass { Shadow, Opaque, Sky, Transparent, Particles, Resolve, Interface };
constexpr int RenderPassCount = 7;
const char* RenderPassName(RenderPass pass);  // "shadow", "opaque", ...

struct PassFigures {
  double GpuMilliseconds = 0.0;  // the GPU's (or, finished, the wall clock's) time on the pass
  double CpuMilliseconds = 0.0;  // the time spent submitting it
  long long Triangles = 0;
  long long DrawCalls = 0;
  long long StateChanges = 0;
};

struct FrameProfile {
  std::array<PassFigures, RenderPassCount> Passes{};
  int Frames = 0;  // frames summed into Passes
  const PassFigures& operator[](RenderPass pass) const { return Passes[static_cast<std::size_t>(pass)]; }
};

class PassProfiler {
 public:
  enum class Method { TimerQueries, FinishedPasses };

  PassProfiler() = default;
  ~PassProfiler();  // with the context current
  PassProfiler(const PassProfiler&) = delete;
  PassProfiler& operator=(const PassProfiler&) = delete;

  void Initialize(bool embedded);
  bool HasTimerQueries() const { return hasQueries_; }

  // While off, Begin/End only count (calls, triangles, state changes of the current frame).
  void Start(Method method);
  void Stop();  // waits for outstanding queries, so Totals is complete
  bool Running() const { return running_; }
  Method CurrentMethod() const { return method_; }

  void Begin(RenderPass pass);
  void End();
  void CountDraw(long long triangles) { ++current_.DrawCalls, current_.Triangles += triangles; }
  void CountState(int changes = 1) { current_.StateChanges += changes; }
  void EndFrame();

  const FrameProfile& LastFrame() const { return last_; }  // counts only, no times
  const FrameProfile& Totals() const { return totals_; }   // since Start: counts and times

 private:
  static constexpr int Ring = 4;  // frames of queries in flight
  void Collect(int slot);

  bool hasQueries_ = false;
  bool running_ = false;
  bool discardFrame_ = false;
  Method method_ = Method::TimerQueries;
  struct Issued {
    unsigned Query;  // a GL query name
    RenderPass Pass;
  };
  std::vector<unsigned> free_;
  std::array<std::vector<Issued>, Ring> issued_;
  int slot_ = 0;
  int open_ = -1;
  double openCpuStart_ = 0.0;
  PassFigures current_;
  FrameProfile frame_, last_, totals_;
};

}  // namespace dm
