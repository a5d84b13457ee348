import { useRef, useState } from "react";
import { Button, Field, Hint, IconButton, Section, Select } from "@/controls";
import { BoardChip } from "@/features/boards/BoardChip";
import { trackKeyOf } from "@/features/boards/placement";
import {
  addMark,
  canSendMarks,
  removeMark,
  sendMarks,
  useBoards,
  type BoardMark,
} from "@/features/boards/store";
import { useLanguage, useT, type Translate } from "@/i18n";
import { setPage } from "@/state/navigation";
import { useLive, useTicker } from "@/state/live";
import type { Game } from "@/telemetry/games";
import { live } from "@/telemetry/live";
import type { TrackPoint } from "@/telemetry/records";
import { trackDisplayName } from "@/telemetry/wording";
import type { TrackGeometry } from "@/trackmap/geometry";
import { useTrackGeometry } from "@/trackmap/outlines";
import {
  BOARD_NUMBERS,
  followCar,
  markBoard,
  offsetFromEstimate,
  PARKED,
  readinessOf,
  type BoardChoice,
  type Readiness,
} from "./boardMarking";

const READS_PER_SECOND = 10;
/** The map is asked for again only when the learned line has grown by this many points. */
const POINTS_PER_REQUEST = 200;

/** The live track's line, kept until the track, the game or its size in steps changes. */
function useLiveLine(game: Game): readonly TrackPoint[] {
  const track = useLive("session", (session) => session?.track ?? null);
  const points = track?.points ?? [];
  const bucket = `${track?.id}|${game.id}|${Math.floor(points.length / POINTS_PER_REQUEST)}`;
  const [line, setLine] = useState({ bucket, points });
  if (line.bucket !== bucket) {
    setLine({ bucket, points });
  }
  return line.points;
}

const boardLabel = (mark: { n: number; feet: boolean }) => `${mark.n}${mark.feet ? " ft" : ""}`;

function markedText(t: Translate, mark: BoardMark): string {
  const n = boardLabel(mark);
  const offset = offsetFromEstimate(mark);
  if (!offset) {
    return t("boards.mark.marked", { n });
  }
  const dir = t(offset.after ? "boards.mark.after" : "boards.mark.before");
  return t("boards.mark.markedOffset", { n, m: offset.metres, dir });
}

function SendState({ unsent, total }: { unsent: number; total: number }) {
  const t = useT();
  const { sending, error } = useBoards();
  if (total === 0) {
    return null;
  }
  if (unsent === 0) {
    return <Hint>{t("boards.mark.allSent")}</Hint>;
  }
  return (
    <div className="stack">
      {!canSendMarks() ? (
        <div className="row">
          <Hint>{t("boards.mark.signIn", { n: unsent })}</Hint>
          <Button onClick={() => setPage("online")}>{t("boards.mark.openOnline")}</Button>
        </div>
      ) : (
        <div className="row">
          <Button variant="primary" disabled={sending} onClick={() => void sendMarks()}>
            {sending ? t("boards.mark.sending") : t("boards.mark.send", { n: unsent })}
          </Button>
        </div>
      )}
      {error && <Hint>{t("boards.mark.sendFailed", { code: error })}</Hint>}
    </div>
  );
}

function MarkList({ marks, others }: { marks: BoardMark[]; others: number }) {
  const t = useT();
  return (
    <>
      {marks.length > 0 && (
        <ul className="board-marks">
          {marks.map((mark) => (
            <li key={mark.id}>
              <BoardChip source={mark.sent ? "mine" : "estimated"}>{boardLabel(mark)}</BoardChip>
              <span>{t(mark.left ? "boards.mark.left" : "boards.mark.right")}</span>
              <span className="muted">
                {t(mark.sent ? "boards.mark.sent" : "boards.mark.notSent")}
              </span>
              <IconButton
                icon="Trash2"
                size={14}
                label={t("boards.mark.delete")}
                onClick={() => removeMark(mark.id)}
              />
            </li>
          ))}
        </ul>
      )}
      {others > 0 && <Hint>{t("boards.mark.otherTracks", { n: others })}</Hint>}
    </>
  );
}

function trackTitle(geometry: TrackGeometry | null, fallback: string): string {
  if (!geometry) {
    return fallback;
  }
  return geometry.layout ? `${geometry.name} · ${geometry.layout}` : geometry.name;
}

/** Marks where the braking boards stand, from the stopped car, for the community's maps. */
export function BoardMarkingCard({ game }: { game: Game }) {
  const t = useT();
  const language = useLanguage();
  const [choice, setChoice] = useState<BoardChoice>({ n: 100, feet: false, left: true });
  const [readiness, setReadiness] = useState<Readiness>("noCar");
  const [feedback, setFeedback] = useState<string | null>(null);
  const car = useRef(PARKED);
  const line = useLiveLine(game);
  const geometry = useTrackGeometry(line, game.id);
  const trackKey = geometry ? trackKeyOf(geometry) : null;
  // While the track is being learned its name is only a placeholder.
  const sessionTrack = useLive("session", (session) =>
    session && !session.track.learning ? session.track.name : "",
  );
  const mine = useBoards((boards) => boards.mine);
  const hasPosition = game.channels.has("motion.position.x");
  // The card is of the engine's game, which need not be the one whose dashboards are loaded.
  const ofGame = { game: game.short };

  useTicker(() => {
    const next = followCar(
      car.current,
      live.readId("motion.position.x"),
      live.readId("motion.position.z"),
      live.readId("vehicle.speed"),
    );
    car.current = next;
    setReadiness(
      readinessOf({ hasPosition, hasData: live.hasData, car: next, geometry, trackKey }),
    );
  }, READS_PER_SECOND);

  function mark() {
    const { position, heading } = car.current;
    if (!geometry || !trackKey || !position) {
      return;
    }
    const fields = markBoard(geometry, { position, heading }, choice);
    const trackName = trackTitle(geometry, sessionTrack);
    const added = addMark({ ...fields, gameId: game.id, trackKey, trackName });
    setFeedback(markedText(t, added));
    if (canSendMarks()) {
      void sendMarks();
    }
  }

  const here = mine.filter((entry) => entry.trackKey === trackKey);
  const unsent = mine.filter((entry) => !entry.sent).length;
  const n = boardLabel(choice);
  return (
    <Section title={t("boards.mark.title")} remember="boards" defaultOpen={false} className="card">
      <Hint>{t("boards.mark.lead", ofGame)}</Hint>
      <ol className="board-steps">
        <li>{t("boards.mark.step1")}</li>
        <li>{t("boards.mark.step2")}</li>
        <li>{t("boards.mark.step3")}</li>
      </ol>
      <div className="board-choice">
        <Field label={t("boards.mark.board")}>
          <Select
            value={choice.n}
            options={BOARD_NUMBERS.map((value) => ({ value, label: String(value) }))}
            onChange={(value: number) => setChoice({ ...choice, n: value })}
          />
        </Field>
        <Field label={t("boards.mark.side")}>
          <Select
            value={choice.left}
            options={[
              { value: true, label: t("boards.mark.left") },
              { value: false, label: t("boards.mark.right") },
            ]}
            onChange={(left: boolean) => setChoice({ ...choice, left })}
          />
        </Field>
        <Field label={t("boards.mark.unit")}>
          <Select
            value={choice.feet}
            options={[
              { value: false, label: t("boards.mark.metres") },
              { value: true, label: t("boards.mark.feet") },
            ]}
            onChange={(feet: boolean) => setChoice({ ...choice, feet })}
          />
        </Field>
      </div>
      <p className="board-status" role="status">
        {(geometry || sessionTrack) && (
          <strong>{trackDisplayName(trackTitle(geometry, sessionTrack), language)}</strong>
        )}{" "}
        {t(`boards.mark.${readiness}`, ofGame)}
      </p>
      <div className="row">
        <Button variant="primary" icon="Flag" disabled={readiness !== "ready"} onClick={mark}>
          {t("boards.mark.button", { n })}
        </Button>
      </div>
      {feedback && <Hint>{feedback}</Hint>}
      <SendState unsent={unsent} total={mine.length} />
      <MarkList marks={here} others={mine.length - here.length} />
    </Section>
  );
}
