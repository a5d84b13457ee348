import type { CSSProperties } from "react";
import { useT } from "@/i18n";
import type { LineMode } from "./lapLines";
import "./PanelNotes.css";

export function NoPositions() {
  return <p className="panel-note muted">{useT()("map.noPositions")}</p>;
}

/** What the line's patterns or colours mean. */
export function PhaseLegend({ mode }: { mode: LineMode }) {
  const t = useT();
  if (mode === "plain") {
    return <span />;
  }
  const phases = ["throttle", "brake", "coast"] as const;
  return (
    <span className={`phase-legend ${mode}`}>
      {phases.map((phase) => (
        <span key={phase} className={`phase-key ${phase}`}>
          <i style={{ "--phase": `var(--phase-${phase})` } as CSSProperties} />
          {t(`map.phase.${phase}`)}
        </span>
      ))}
    </span>
  );
}
