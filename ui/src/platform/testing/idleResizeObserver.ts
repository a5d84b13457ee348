import { vi } from "vitest";

/** A ResizeObserver that never reports: jsdom lays nothing out, so there is no size to report. */
class IdleResizeObserver {
  observe() {}
  disconnect() {}
}

export function stubIdleResizeObserver() {
  vi.stubGlobal("ResizeObserver", IdleResizeObserver);
}
