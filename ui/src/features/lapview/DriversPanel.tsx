import type { CSSProperties } from "react";
import { useEffect, useRef } from "react";
import { useLanguage, useT } from "@/i18n";
import { ticker } from "@/telemetry/ticker";
import { formatLapTime } from "@/telemetry/times";
import { carDisplayName, NO_VALUE, trackDisplayName } from "@/telemetry/wording";
import { dotted } from "../laps/wording";
import { phaseShares } from "./chartSamples";
import { headOf, useStudy } from "./study";
import "./DriversPanel.css";

function DriverCard({ slot }: { slot: 0 | 1 }) {
  const t = useT();
  const language = useLanguage();
  const study = useStudy();
  const trace = slot === 0 ? study.a : study.b;
  const pick = study.picks[slot];
  const row = study.rows[slot];
  const color = slot === 0 ? study.colors.a : study.colors.b;
  const clock = useRef<HTMLElement>(null);
  useEffect(() => {
    let shown = "";
    return ticker.subscribe(() => {
      const head = headOf(study);
      const text = formatLapTime(slot === 0 ? head.tA : head.tB);
      if (clock.current && text !== shown) {
        shown = text;
        clock.current.textContent = text;
      }
    });
  }, [study, slot]);
  if (!trace || !pick) {
    return null;
  }
  const shares = phaseShares(trace);
  // A no-break space: a narrow card wraps before the figure, never between it and its sign.
  const percent = (share: number) => `${Math.round(share * 100)}\u00a0%`;
  const where = dotted(
    row && carDisplayName(row.carName, language),
    row && trackDisplayName(row.trackName, language),
  );
  return (
    <div className="driver-card" style={{ "--lap": color } as CSSProperties}>
      <label className="driver-letter" title={t("drivers.colour")}>
        {slot === 0 ? "A" : "B"}
        <input
          type="color"
          aria-label={t("drivers.colour")}
          value={color}
          onChange={(event) => study.setDriverColor(slot, event.target.value)}
        />
      </label>
      <div className="driver-text">
        <strong>{study.names[slot]}</strong>
        <span className="muted">{where || NO_VALUE}</span>
        <span>{dotted(t("laps.lap", { n: pick.lap }), formatLapTime(trace.timeMs))}</span>
        <strong ref={clock} className="driver-clock mono" />
        {shares && (
          <span className="muted">
            {t("drivers.shares", {
              brake: percent(shares.brake),
              coast: percent(shares.coast),
              throttle: percent(shares.throttle),
            })}
          </span>
        )}
      </div>
    </div>
  );
}

export function DriversPanel() {
  const study = useStudy();
  return (
    <div className="drivers-panel">
      <DriverCard slot={0} />
      {study.b && <DriverCard slot={1} />}
    </div>
  );
}
