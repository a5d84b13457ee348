#pragma once

// Scripts that the window's benchmarks run inside the page.
//
// What the page spends in script for each frame it draws, gathered inside the page itself.
//
// Every animation-frame callback (the ticker's draws, the frame acknowledgement) and every event
// that the shell delivers is timed; the time spent between the starts of two animation frames is
// charged to the frame that follows. The page's timer is coarse (WebKit rounds it to a
// millisecond), so single frames mean little, while the mean over thousands is sound.
namespace corvane::window_bench {

// Answers, by its last argument, whether the app's root is in the page and a frame has been drawn
// with it: the first animation frame after it is found comes before that frame's paint, the second
// after it.
inline constexpr const char* app_root_drawn = R"(
const done = arguments[arguments.length - 1];
if (!document.querySelector('.app')) {
  done(false);
} else {
  requestAnimationFrame(() => requestAnimationFrame(() => done(true)));
}
)";

inline constexpr const char* frame_probe_install = R"(
if (!window.__frameProbe) {
  const probe = { current: 0, frames: [], lastFrameAt: -1 };
  const timed = (work) => {
    const start = performance.now();
    try {
      return work();
    } finally {
      probe.current += performance.now() - start;
    }
  };
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) =>
    request((now) => {
      if (now !== probe.lastFrameAt) {
        probe.lastFrameAt = now;
        probe.frames.push(probe.current);
        probe.current = 0;
      }
      timed(() => callback(now));
    });
  const shell = window.__CORVANE_SHELL__;
  window.__CORVANE_SHELL__ = Object.freeze({
    ...shell,
    deliver: (event) => timed(() => shell.deliver(event)),
  });
  window.__frameProbe = probe;
}
return true;
)";

inline constexpr const char* frame_probe_restart = R"(
window.__frameProbe.frames = [];
window.__reactCommits.count = 0;
return true;
)";

// The drawn frames since the restart, their mean script time, the 95th percentile, and React's
// commits as react_commits.js, run beside the probe, counted them.
inline constexpr const char* frame_probe_read = R"(
const frames = window.__frameProbe.frames.slice(1).sort((a, b) => a - b);
const total = frames.reduce((sum, ms) => sum + ms, 0);
return {
  frames: frames.length,
  meanMs: frames.length ? total / frames.length : 0,
  p95Ms: frames.length ? frames[Math.floor(frames.length * 0.95)] : 0,
  commits: window.__reactCommits.count,
};
)";

}  // namespace corvane::window_bench
