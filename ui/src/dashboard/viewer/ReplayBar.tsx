import { useState } from "react";
import { engineCommand } from "@/bridge/bridge";
import { Chip, IconButton } from "@/controls";
import { useLanguage, useT } from "@/i18n";
import { useLive } from "@/state/live";
import { formatDuration } from "@/telemetry/times";
import { SeekThrottle } from "./seekThrottle";
import "./ReplayBar.css";

const SPEEDS = [0.25, 0.5, 1, 2];
const SLIDER_STEP_MS = 100;

/** Drives the loaded replay; nothing while there is none. */
export function ReplayBar() {
  const t = useT();
  const language = useLanguage();
  const replay = useLive("status", (status) =>
    status?.source === "replay" ? status.replay : null,
  );
  const [draggedMs, setDraggedMs] = useState<number | null>(null);
  const [seeks] = useState(
    () => new SeekThrottle((ms) => void engineCommand({ type: "replaySeek", ms })),
  );
  if (!replay) {
    return null;
  }

  const positionMs = draggedMs ?? replay.positionMs;
  const drag = (toMs: number) => {
    setDraggedMs(toMs);
    seeks.request(toMs);
  };
  const release = () => {
    if (draggedMs !== null) {
      seeks.sendNow(draggedMs);
      setDraggedMs(null);
    }
  };

  return (
    <div className="viewer-panel replay-bar">
      <IconButton
        icon={replay.playing ? "Pause" : "Play"}
        label={t(replay.playing ? "replay.pause" : "replay.play")}
        onClick={() => engineCommand({ type: replay.playing ? "replayPause" : "replayPlay" })}
      />
      <IconButton
        icon="RotateCcw"
        label={t("replay.restart")}
        onClick={() => engineCommand({ type: "replayRestart" })}
      />
      <input
        type="range"
        aria-label={t("replay.seek")}
        min={0}
        max={replay.durationMs}
        step={SLIDER_STEP_MS}
        value={positionMs}
        onChange={(event) => drag(Math.round(event.currentTarget.valueAsNumber))}
        onPointerUp={release}
        onKeyUp={release}
        onBlur={release}
      />
      <span className="replay-time mono">
        {formatDuration(positionMs, language)} / {formatDuration(replay.durationMs, language)}
      </span>
      <span className="replay-speeds" role="group" aria-label={t("replay.speed")}>
        {SPEEDS.map((speed) => (
          <Chip
            key={speed}
            on={speed === replay.speed}
            onClick={() => engineCommand({ type: "replaySpeed", speed })}
          >
            {speed}×
          </Chip>
        ))}
      </span>
    </div>
  );
}
