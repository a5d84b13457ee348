import { live } from "@/telemetry/live";
import { channelById } from "@/telemetry/registry";
import type { Units } from "@/telemetry/units";
import type { DashboardAlert } from "../document/types";
import { holds } from "../runtime/conditions";

interface Showing {
  sinceMs: number;
  lap: number;
}

/** The last values stay in the store when the game goes quiet; they must not keep an alert up. */
function isRaised(alert: DashboardAlert, units: Units): boolean {
  const current = live.hasData || channelById(alert.channel)?.provenance === "SYSTEM";
  return alert.enabled && current && holds(alert, units);
}

/** Decides which alerts show, remembering since when each has been raised. */
export class AlertWatch {
  private raised = new Map<string, Showing>();

  /** The alerts to show now, in the order given. */
  check(alerts: readonly DashboardAlert[], units: Units, nowMs: number): DashboardAlert[] {
    const lap = live.readId("timing.lapCount");
    const before = this.raised;
    this.raised = new Map();
    return alerts
      .filter((alert) => isRaised(alert, units))
      .filter(({ id, showSec }) => {
        const known = before.get(id);
        const showing =
          known && (known.lap === lap || Number.isNaN(lap)) ? known : { sinceMs: nowMs, lap };
        this.raised.set(id, showing);
        return !showSec || nowMs - showing.sinceMs < showSec * 1000;
      });
  }
}
