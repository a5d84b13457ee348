import type { CSSProperties, ReactNode } from "react";
import { Button, Hint, IconButton, tipAttributes } from "@/controls";
import { useLanguage, useT } from "@/i18n";
import { useSettings } from "@/settings/store";
import { fixedIn } from "@/telemetry/decimalMark";
import { formatDelta } from "@/telemetry/times";
import { conversionOf } from "@/telemetry/units";
import { NO_VALUE } from "@/telemetry/wording";
import { BoardChip, BoardsLegend } from "../boards/BoardChip";
import { cornerDelta, cornerMarks, type Corner } from "./corners";
import { compareWithBoards } from "./lapBoards";
import type { LapStudy } from "./study";
import "./CornerBar.css";

/** A corner where either lap was this much faster counts as won by it. */
const WON_FROM_MS = 30;
const SPEED = { id: "vehicle.speed", unit: "m/s" };

interface CornerBarProps {
  study: LapStudy;
  note?: (corner: Corner) => ReactNode;
}

function deltaTone(delta: number | null): "a" | "b" | "" {
  if (delta === null) {
    return "";
  }
  return delta > WON_FROM_MS ? "b" : delta < -WON_FROM_MS ? "a" : "";
}

function LapLine({ study, slot, corner }: { study: LapStudy; slot: 0 | 1; corner: Corner }) {
  const t = useT();
  const units = useSettings((settings) => settings.units);
  const trace = slot === 0 ? study.a : study.b;
  if (!trace) {
    return null;
  }
  const marks = cornerMarks(trace, corner);
  const metres = (fraction: number | null) =>
    fraction === null ? NO_VALUE : `${Math.round(fraction * trace.len)} m`;
  const speed = conversionOf(SPEED, units);
  const slowest =
    marks.minSpeed === null
      ? NO_VALUE
      : `${Math.round(marks.minSpeed * speed.factor + speed.offset)} ${speed.unit}`;
  const board = compareWithBoards(
    study.passed[slot],
    marks.brake === null ? null : marks.brake * trace.len,
    { fromM: corner.from * trace.len, toM: corner.to * trace.len },
  );
  const label = study.b ? (slot === 0 ? "A" : "B") : study.names[0];
  const color = slot === 0 ? study.colors.a : study.colors.b;
  return (
    <div className="corner-lap" style={{ "--lap": color } as CSSProperties}>
      <strong className="corner-lap-label">{label}</strong>
      <span>
        {t("corner.brakedAt")} <b>{metres(marks.brake)}</b>
        {board && (
          <>
            {" "}
            <BoardChip source={board.source}>
              {t(`corner.board.${board.where}`, {
                n: board.label,
                m: Math.round(Math.abs(board.beforeM)),
              })}
            </BoardChip>
          </>
        )}
      </span>
      <span>
        {t("corner.slowest")} <b>{slowest}</b>
      </span>
      <span>
        {t("corner.throttleAt")} <b>{metres(marks.throttle)}</b>
      </span>
    </div>
  );
}

export function CornerBar({ study, note }: CornerBarProps) {
  const t = useT();
  const language = useLanguage();
  const { corners, focus, b } = study;
  if (corners.length === 0) {
    return null;
  }
  const deltas = corners.map((corner) => (b ? cornerDelta(study.a, b, corner) : null));
  const legend = study.boards.length > 0 && <BoardsLegend />;
  const chipColors = { "--lap-a": study.colors.a, "--lap-b": study.colors.b } as CSSProperties;
  if (!focus) {
    return (
      <div className="corner-bar" style={chipColors}>
        <Button icon="Flag" onClick={() => study.setFocus(corners[0] ?? null)}>
          {t("corner.study")}
        </Button>
        <div className="corner-chips">
          {corners.map((corner, index) => {
            const delta = deltas[index] ?? null;
            const s = delta === null ? "" : fixedIn(language, Math.abs(delta) / 1000, 2);
            const change =
              delta === null
                ? ""
                : ` · ${t(delta > 0 ? "corner.lost" : "corner.gained", { name: study.names[0], s })}`;
            return (
              <button
                key={corner.zone}
                type="button"
                className="corner-chip"
                data-tone={deltaTone(delta)}
                onClick={() => study.setFocus(corner)}
                {...tipAttributes(t("laps.braking", { n: corner.zone }) + change)}
              >
                {corner.zone}
              </button>
            );
          })}
        </div>
        {b && <Hint>{t("corner.colourHint", { a: study.names[0], b: study.names[1] })}</Hint>}
        {legend}
      </div>
    );
  }
  const index = corners.findIndex((corner) => corner.zone === focus.zone);
  const delta = deltas[index] ?? null;
  const tone = delta !== null && Math.abs(delta) >= 1 ? (delta > 0 ? "b" : "a") : "";
  return (
    <div className="corner-bar focused" style={chipColors}>
      <div className="row">
        <IconButton
          icon="ChevronLeft"
          label={t("corner.previous")}
          disabled={index <= 0}
          onClick={() => study.setFocus(corners[index - 1] ?? null)}
        />
        <strong>{t("laps.braking", { n: focus.zone })}</strong>
        <span className="muted">{t("corner.position", { i: index + 1, n: corners.length })}</span>
        <IconButton
          icon="ChevronRight"
          label={t("corner.next")}
          disabled={index >= corners.length - 1}
          onClick={() => study.setFocus(corners[index + 1] ?? null)}
        />
        {delta !== null && (
          <strong className="corner-delta mono" data-tone={tone}>
            {formatDelta(delta, language, 2)} s
          </strong>
        )}
        <Button variant="ghost" onClick={() => study.setFocus(null)}>
          {t("corner.wholeLap")}
        </Button>
      </div>
      <LapLine study={study} slot={0} corner={focus} />
      {b && <LapLine study={study} slot={1} corner={focus} />}
      {note?.(focus)}
      {legend}
    </div>
  );
}
