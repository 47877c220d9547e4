/*
 * Measures the passes of a frame and sums their figures while profiling runs. Begin and End
 * bracket a pass and fold its counts and CPU time into the frame under way; EndFrame publishes
 * that frame and adds it to the totals. With timer queries the GPU time takes a longer way:
 * queries wait in a ring of slots, one slot a frame, and Collect adds their results to the totals
 * some frames later, then returns them to a free list for reuse.
 */
#include "platform/render/pass_profiler.h"

#include <chrono>

#include <epoxy/gl.h>

namespace dm {
namespace {

double NowMilliseconds() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Add(PassFigures& into, const PassFigures& figures) {
  into.GpuMilliseconds += figures.GpuMilliseconds;
  into.CpuMilliseconds += figures.CpuMilliseconds;
  into.Triangles += figures.Triangles;
  into.DrawCalls += figures.DrawCalls;
  into.StateChanges += figures.StateChanges;
}

}  // namespace

const char* RenderPassName(RenderPass pass) {
  switch (pass) {
    case RenderPass::Shadow: return "shadow";
    case RenderPass::Opaque: return "opaque";
    case RenderPass::Sky: return "sky";
    case RenderPass::Transparent: return "transparent";
    case RenderPass::Particles: return "particles";
    case RenderPass::Resolve: return "resolve";
    case RenderPass::Interface: return "interface";
  }
  return "?";
}

PassProfiler::~PassProfiler() {
  // Queries still in flight are deleted with the free ones; a profiler that never issued any makes
  // no GL call here.
  for (auto& slot : issued_)
    for (const Issued& issued : slot) free_.push_back(issued.Query);
  if (!free_.empty()) glDeleteQueries(static_cast<GLsizei>(free_.size()), free_.data());
}

void PassProfiler::Initialize(bool embedded) {
  // Desktop 3.3 has elapsed-time queries in core; GLES only by an extension whose results a
  // disjoint event may void, which the fallback sidesteps.
  hasQueries_ = !embedded && epoxy_gl_version() >= 33;
}

void PassProfiler::Start(Method method) {
  if (running_) Stop();
  // Without timer queries a request for them is quietly replaced, so CurrentMethod tells which one
  // really runs.
  method_ = hasQueries_ ? method : Method::FinishedPasses;
  totals_ = FrameProfile{};
  frame_ = FrameProfile{};
  discardFrame_ = true;  // the frame under way began unprofiled: it is left out
  running_ = true;
}

void PassProfiler::Stop() {
  if (!running_) return;
  // Closed while running_ is still true, or End would leave the GL query open and its result could
  // not be read below.
  if (open_ >= 0) End();
  // The frame under way is not ended, so its times are left out like its counts.
  for (const Issued& issued : issued_[static_cast<std::size_t>(slot_)]) {
    GLuint64 unused = 0;
    glGetQueryObjectui64v(issued.Query, GL_QUERY_RESULT, &unused);
    free_.push_back(issued.Query);
  }
  issued_[static_cast<std::size_t>(slot_)].clear();
  for (int i = 0; i < Ring; ++i) Collect(i);
  frame_ = FrameProfile{};
  running_ = false;
}

void PassProfiler::Begin(RenderPass pass) {
  if (open_ >= 0) End();
  open_ = static_cast<int>(pass);
  // Whatever was counted since the last End belongs to no pass and is dropped.
  current_ = PassFigures{};
  // Drains earlier work before the clock starts, so it isn't charged to this pass.
  if (running_ && method_ == Method::FinishedPasses) glFinish();
  openCpuStart_ = NowMilliseconds();
  if (running_ && method_ == Method::TimerQueries) {
    GLuint query = 0;
    if (free_.empty()) {
      glGenQueries(1, &query);
    } else {
      query = free_.back();
      free_.pop_back();
    }
    glBeginQuery(GL_TIME_ELAPSED, query);
    issued_[static_cast<std::size_t>(slot_)].push_back({query, pass});
  }
}

void PassProfiler::End() {
  if (open_ < 0) return;
  // Taken before the finish below, so it holds submission alone, while the finished GPU figure
  // spans submission and finish.
  current_.CpuMilliseconds = NowMilliseconds() - openCpuStart_;
  if (running_ && method_ == Method::TimerQueries) glEndQuery(GL_TIME_ELAPSED);
  if (running_ && method_ == Method::FinishedPasses) {
    glFinish();
    current_.GpuMilliseconds = NowMilliseconds() - openCpuStart_;
  }
  Add(frame_.Passes[static_cast<std::size_t>(open_)], current_);
  open_ = -1;
  current_ = PassFigures{};
}

void PassProfiler::Collect(int slot) {
  auto& issued = issued_[static_cast<std::size_t>(slot)];
  // Queries Ring frames old are nearly always done by now, so reading them seldom waits.
  for (const Issued& entry : issued) {
    GLuint64 nanoseconds = 0;
    glGetQueryObjectui64v(entry.Query, GL_QUERY_RESULT, &nanoseconds);
    totals_.Passes[static_cast<std::size_t>(entry.Pass)].GpuMilliseconds += static_cast<double>(nanoseconds) * 1e-6;
    free_.push_back(entry.Query);
  }
  issued.clear();
}

void PassProfiler::EndFrame() {
  if (open_ >= 0) End();
  last_ = frame_;
  last_.Frames = 1;
  if (running_ && discardFrame_) {
    discardFrame_ = false;
    // The discarded frame's queries go back unread, and the slot stays put for the first full
    // frame.
    for (const Issued& issued : issued_[static_cast<std::size_t>(slot_)]) free_.push_back(issued.Query);
    issued_[static_cast<std::size_t>(slot_)].clear();
  } else if (running_) {
    for (int i = 0; i < RenderPassCount; ++i) {
      PassFigures figures = frame_.Passes[static_cast<std::size_t>(i)];
      if (method_ == Method::TimerQueries) figures.GpuMilliseconds = 0.0;  // arrives by Collect
      Add(totals_.Passes[static_cast<std::size_t>(i)], figures);
    }
    ++totals_.Frames;
    // Slot 0's frame is read when slot 3's ends, three frames on and just before slot 0 is filled
    // again; until then Totals counts that frame without its queried GPU time.
    slot_ = (slot_ + 1) % Ring;
    if (method_ == Method::TimerQueries) Collect(slot_);
  }
  frame_ = FrameProfile{};
}

}  // namespace dm
