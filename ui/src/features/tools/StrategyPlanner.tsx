import { useState } from "react";
import {
  Badge,
  Banner,
  Card,
  Checkbox,
  Field,
  Heading,
  Hint,
  NumberInput,
  Select,
} from "@/controls";
import { localeOf, useLanguage, useT } from "@/i18n";
import { formatLapTime } from "@/telemetry/times";
import { type RaceMode } from "./raceLength";
import { MAX_RACE_LAPS, MAX_STOPS, planStrategy, type Plan, type StrategyInputs } from "./strategy";
import { LapTimeField } from "./LapTimeField";
import { SessionBaseline } from "./SessionBaseline";
import { useStrategyInputs } from "./strategyDraft";
import type { SessionStints } from "@/bridge/methods/sessions";
import { RaceModeField } from "./RaceModeField";

const UNITS = ["", "L", "kg", "%"] as const;
type Unit = (typeof UNITS)[number];

/** "1:02:05" for a clock time, rounded to the second. */
export function raceClock(timeMs: number): string {
  const seconds = Math.round(timeMs / 1000);
  const pad = (value: number) => String(value).padStart(2, "0");
  return `${Math.floor(seconds / 3600)}:${pad(Math.floor(seconds / 60) % 60)}:${pad(seconds % 60)}`;
}

function useWriters(unit: string) {
  const locale = localeOf(useLanguage());
  const fuel = (amount: number) =>
    `${amount.toLocaleString(locale, { maximumFractionDigits: 4 })} ${unit}`;
  const seconds = (timeMs: number) =>
    `${(timeMs / 1000).toLocaleString(locale, { maximumFractionDigits: 1 })} s`;
  return { fuel, seconds };
}

function PlanDetail({ plan, mode, unit }: { plan: Plan; mode: RaceMode; unit: string }) {
  const t = useT();
  const write = useWriters(unit);
  const last = plan.stints.length - 1;
  return (
    <>
      <Heading>{t("strategy.plan", { n: plan.stops })}</Heading>
      <Hint>
        {t("strategy.breakdown", {
          laps: plan.raceLaps,
          pit: write.seconds(plan.pitMs),
          degradation: write.seconds(plan.degradationMs),
          fuel: write.fuel(plan.finishFuel),
        })}
      </Hint>
      <div className="table-scroll">
        <table className="data-table strategy-table">
          <caption>{t("strategy.schedule")}</caption>
          <thead>
            <tr>
              <th>{t("strategy.col.laps")}</th>
              <th>{t("strategy.col.fuelStart")}</th>
              <th>{t("strategy.col.add")}</th>
              <th>{t("strategy.col.fuelEnd")}</th>
              <th>{t("strategy.col.clock")}</th>
              <th>{t("strategy.col.after")}</th>
            </tr>
          </thead>
          <tbody>
            {plan.stints.map((stint, index) => {
              const clock = raceClock(stint.clockEndMs);
              let after = t("strategy.finish");
              if (index < last) {
                after =
                  mode === "time"
                    ? t("strategy.pitAfterAround", { lap: stint.toLap, clock })
                    : t("strategy.pitAfter", { lap: stint.toLap });
              }
              return (
                <tr key={stint.fromLap}>
                  <td>
                    {stint.fromLap}–{stint.toLap}
                  </td>
                  <td>{write.fuel(stint.fuelAtStart)}</td>
                  <td>{write.fuel(stint.add)}</td>
                  <td>{write.fuel(stint.fuelAtEnd)}</td>
                  <td>
                    {raceClock(stint.clockStartMs)} → {clock}
                  </td>
                  <td>{after}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
    </>
  );
}

function Scenarios({ inputs, unit }: { inputs: StrategyInputs; unit: string }) {
  const t = useT();
  const write = useWriters(unit);
  const [picked, setPicked] = useState<number | null>(null);
  const result = planStrategy(inputs, unit);
  if (result.error === "input") {
    return <Hint role="status">{t("strategy.error.input")}</Hint>;
  }
  if (result.error) {
    return <Banner tone="err">{t(`strategy.error.${result.error}`)}</Banner>;
  }
  const fastest = result.plans.find((plan) => plan.stops === result.bestStops);
  const shown = result.plans.find((plan) => plan.stops === picked) ?? fastest;
  return (
    <>
      <div className="table-scroll">
        <table className="data-table strategy-table">
          <caption>{t("strategy.scenarios")}</caption>
          <thead>
            <tr>
              <th>{t("strategy.col.stops")}</th>
              <th>{t("strategy.col.start")}</th>
              <th>{t("strategy.col.time")}</th>
              <th>{t("strategy.col.gap")}</th>
            </tr>
          </thead>
          <tbody>
            {result.plans.map((plan) => (
              <tr key={plan.stops}>
                <td>
                  <button
                    type="button"
                    className="btn ghost"
                    aria-pressed={plan === shown}
                    aria-label={t("strategy.viewPlan", { n: plan.stops })}
                    onClick={() => setPicked(plan.stops)}
                  >
                    {plan.stops}
                  </button>
                  {plan === fastest && <Badge tone="ok">{t("strategy.fastest")}</Badge>}
                </td>
                <td>{write.fuel(plan.startFuel)}</td>
                <td>{formatLapTime(plan.totalMs)}</td>
                <td>+{write.seconds(plan.totalMs - (fastest?.totalMs ?? plan.totalMs))}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      {shown && <PlanDetail plan={shown} mode={inputs.mode} unit={unit} />}
    </>
  );
}

function RaceFields({
  inputs,
  unit,
  change,
}: {
  inputs: StrategyInputs;
  unit: string;
  change(changes: Partial<StrategyInputs>): void;
}) {
  const t = useT();
  const percent = unit === "%";
  return (
    <div className="strategy-form">
      <RaceModeField mode={inputs.mode} onChange={(mode) => change({ mode })} />
      {inputs.mode === "laps" ? (
        <Field label={t("strategy.laps")}>
          <NumberInput
            value={inputs.laps}
            min={0}
            max={MAX_RACE_LAPS}
            onChange={(laps) => change({ laps })}
          />
        </Field>
      ) : (
        <Field label={t("strategy.minutes")}>
          <NumberInput
            value={inputs.minutes}
            min={0}
            max={1440}
            onChange={(minutes) => change({ minutes })}
          />
          <Checkbox
            checked={inputs.extraLap}
            onChange={(extraLap) => change({ extraLap })}
            label={t("strategy.extraLap")}
          />
        </Field>
      )}
      <Field label={t("strategy.lapTime")}>
        <LapTimeField
          lapMs={inputs.lapMs}
          commit="keystroke"
          onChange={(lapMs) => change({ lapMs })}
        />
      </Field>
      <Field label={t("strategy.perLap", { unit })}>
        <NumberInput
          value={inputs.perLap}
          min={0}
          max={percent ? 100 : 10000}
          step={0.1}
          onChange={(perLap) => change({ perLap })}
        />
      </Field>
      <Field label={t("strategy.tank", { unit })}>
        <NumberInput
          value={inputs.tank}
          min={0}
          max={percent ? 100 : 1000000}
          onChange={(tank) => change({ tank })}
        />
      </Field>
      <Field label={t("strategy.reserve")}>
        <NumberInput
          value={inputs.marginLaps}
          min={0}
          max={10}
          step={0.5}
          onChange={(marginLaps) => change({ marginLaps })}
        />
      </Field>
      <Checkbox
        checked={inputs.refuelling}
        onChange={(refuelling) => change({ refuelling })}
        label={t("strategy.refuelling")}
      />
      <Field label={t("strategy.pitLoss")}>
        <NumberInput
          value={inputs.pitLossSeconds}
          min={0}
          max={3600}
          onChange={(pitLossSeconds) => change({ pitLossSeconds })}
        />
      </Field>
      <Field label={t("strategy.minimumStops")}>
        <NumberInput
          value={inputs.minimumStops}
          min={0}
          max={MAX_STOPS}
          onChange={(minimumStops) => change({ minimumStops })}
        />
      </Field>
      <Field label={t("strategy.maxStint")}>
        <NumberInput
          value={inputs.maxStintLaps}
          min={0}
          max={MAX_RACE_LAPS}
          onChange={(maxStintLaps) => change({ maxStintLaps })}
        />
      </Field>
      <Field label={t("strategy.degradation")}>
        <NumberInput
          value={inputs.degradationSeconds}
          min={0}
          max={120}
          step={0.1}
          onChange={(degradationSeconds) => change({ degradationSeconds })}
        />
      </Field>
    </div>
  );
}

interface StrategyPlannerProps {
  /** Without one the driver picks the fuel unit. */
  unit?: string;
  /** Limits the sessions offered as a baseline. */
  game?: string;
  /** A session's stints given by the host, which then offers no other session. */
  source?: SessionStints;
  sessionId?: string;
  /** Keeps what was typed for this game while the host page is left and come back to. */
  keepFor?: string;
}

export function StrategyPlanner({
  unit: givenUnit,
  game,
  source,
  sessionId,
  keepFor,
}: StrategyPlannerProps) {
  const t = useT();
  const [inputs, change] = useStrategyInputs(keepFor);
  const [chosenUnit, setChosenUnit] = useState<Unit>("");
  const unit = givenUnit ?? chosenUnit;

  function chooseUnit(next: Unit) {
    setChosenUnit(next);
    change({ perLap: 0, tank: 0 });
  }

  return (
    <Card className="strategy">
      <Heading tip={t("strategy.intro")}>{t("strategy.title")}</Heading>
      {givenUnit === undefined && (
        <Field label={t("strategy.unit")}>
          <Select
            value={chosenUnit}
            options={UNITS.map((value) => ({ value, label: value || "—" }))}
            onChange={chooseUnit}
          />
        </Field>
      )}
      <SessionBaseline
        gameId={game}
        unit={unit}
        pitLossSeconds={inputs.pitLossSeconds}
        fill={change}
        source={source}
        sessionId={sessionId}
      />
      <RaceFields inputs={inputs} unit={unit} change={change} />
      {unit ? <Scenarios inputs={inputs} unit={unit} /> : <Hint>{t("strategy.chooseUnit")}</Hint>}
      <Hint>{t("strategy.assumptions")}</Hint>
      {inputs.mode === "time" && <Hint>{t("strategy.timed")}</Hint>}
    </Card>
  );
}
