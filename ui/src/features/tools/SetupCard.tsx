import { useState } from "react";
import { Card, Checkbox, Field, Heading, Hint, NumberInput, Segmented, Select } from "@/controls";
import { localeOf, useLanguage, useT, type TextKey } from "@/i18n";
import { useLive } from "@/state/live";
import {
  defaultSetupInputs,
  suggestSetup,
  type Balance,
  type CarClass,
  type Drivetrain,
  type SetupFamily,
  type SetupInputs,
  type Surface,
  type Target,
  type TrackKind,
} from "./baseSetup";
import { differsAsShown, liveValue, readLiveSetup } from "./liveSetup";
import { formatSetupNumber, setupLabel } from "./setupLabels";

const DRIVETRAINS: readonly Drivetrain[] = ["FR", "MR", "RR", "FF", "AWD"];
const CAR_CLASSES: readonly CarClass[] = ["road", "sport", "race"];
const SURFACES: readonly Surface[] = ["road", "dirt"];
const TRACK_KINDS: readonly TrackKind[] = ["fast", "mixed", "tight"];
const BALANCES: readonly Balance[] = ["understeer", "neutral", "oversteer"];
const TARGETS: readonly Target[] = ["quali", "race"];

function useOptions<Value extends string>(prefix: string, values: readonly Value[]) {
  const t = useT();
  return values.map((value) => ({ value, label: t(`${prefix}.${value}` as TextKey) }));
}

function SetupForm({
  family,
  inputs,
  change,
}: {
  family: SetupFamily;
  inputs: SetupInputs;
  change(changes: Partial<SetupInputs>): void;
}) {
  const t = useT();
  const drivetrains = useOptions("tools.drivetrain", DRIVETRAINS);
  const carClasses = useOptions("tools.carClass", CAR_CLASSES);
  const surfaces = useOptions("tools.surface", SURFACES);
  const trackKinds = useOptions("tools.trackKind", TRACK_KINDS);
  const balances = useOptions("tools.balance", BALANCES);
  const targets = useOptions("tools.target", TARGETS);
  const springs = family === "forza" || family === "fh";
  return (
    <>
      {family !== "f1" && (
        <>
          <Field label={t("tools.frontPct")}>
            <NumberInput
              value={inputs.frontPct}
              min={30}
              max={70}
              suffix="%"
              onChange={(frontPct) => change({ frontPct })}
            />
          </Field>
          <Field label={t("tools.drivetrain")}>
            <Select
              value={inputs.drivetrain}
              options={drivetrains}
              onChange={(drivetrain) => change({ drivetrain })}
            />
          </Field>
        </>
      )}
      {family === "gt7" && (
        <Field label={t("tools.carClass")}>
          <Select
            value={inputs.carClass}
            options={carClasses}
            onChange={(carClass) => change({ carClass })}
          />
        </Field>
      )}
      {family === "fh" && (
        <Field label={t("tools.surface")}>
          <Segmented
            value={inputs.surface}
            options={surfaces}
            onChange={(surface) => change({ surface })}
          />
        </Field>
      )}
      {springs && (
        <>
          <Field label={t("tools.springMin")}>
            <NumberInput
              value={inputs.springMin || null}
              min={0}
              allowEmpty
              onChange={(springMin) => change({ springMin: springMin ?? 0 })}
            />
          </Field>
          <Field label={t("tools.springMax")}>
            <NumberInput
              value={inputs.springMax || null}
              min={0}
              allowEmpty
              onChange={(springMax) => change({ springMax: springMax ?? 0 })}
            />
          </Field>
        </>
      )}
      {family === "f1" && (
        <>
          <Field label={t("tools.trackKind")}>
            <Select
              value={inputs.track}
              options={trackKinds}
              onChange={(track) => change({ track })}
            />
          </Field>
          <Checkbox
            checked={inputs.wet}
            onChange={(wet) => change({ wet })}
            label={t("tools.wet")}
          />
        </>
      )}
      <Field label={t("tools.balance")}>
        <Segmented
          value={inputs.balance}
          options={balances}
          onChange={(balance) => change({ balance })}
        />
      </Field>
      <Field label={t("tools.target")}>
        <Segmented
          value={inputs.priority}
          options={targets}
          onChange={(priority) => change({ priority })}
        />
      </Field>
    </>
  );
}

/** Created anew for each game, so the form starts from the defaults. */
export function SetupCard({ family }: { family: SetupFamily }) {
  const t = useT();
  const language = useLanguage();
  const [inputs, setInputs] = useState(defaultSetupInputs);
  const liveSetupText = useLive("meta", (meta) => meta["car.setup"]);
  const change = (changes: Partial<SetupInputs>) =>
    setInputs((current) => ({ ...current, ...changes }));
  const items = suggestSetup(family, inputs);
  const inGame = family === "f1" ? readLiveSetup(liveSetupText) : null;
  const springs = family === "forza" || family === "fh";
  return (
    <Card className="tools-setup">
      <Heading tip={t("tools.setupHint")}>{t("tools.setup")}</Heading>
      <SetupForm family={family} inputs={inputs} change={change} />
      <div className="table-scroll">
        <table className="data-table" aria-label={t("tools.setup")}>
          <thead>
            <tr>
              <th>{t("tools.item")}</th>
              <th>{t("tools.suggested")}</th>
              {inGame && <th>{t("tools.inGame")}</th>}
            </tr>
          </thead>
          <tbody>
            {items.map((item) => {
              const live = inGame ? liveValue(inGame, item.key) : undefined;
              const changed = live !== undefined && differsAsShown(live, item.value, item.digits);
              return (
                <tr key={item.key}>
                  <td>{setupLabel(item.key, language)}</td>
                  <td>
                    {formatSetupNumber(item.value, item.digits, item.unit, localeOf(language))}
                  </td>
                  {inGame && (
                    <td className={changed ? "tools-changed" : undefined}>
                      {formatSetupNumber(live ?? NaN, item.digits, item.unit, localeOf(language))}
                    </td>
                  )}
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
      {springs && !(inputs.springMax > inputs.springMin) && (
        <Hint>{t("tools.tip.springRange")}</Hint>
      )}
      <Hint>{t("tools.tip.rideHeight")}</Hint>
      {family === "f1" && !inGame && <Hint>{t("tools.tip.f1Live")}</Hint>}
      <Hint>{t("tools.tip.oneChange")}</Hint>
    </Card>
  );
}
