import { useState } from "react";
import { Banner, Button, Card, Checkbox, Field, Heading, Hint, NumberInput } from "@/controls";
import { localeOf, useLanguage, useT } from "@/i18n";
import { useLive, useTicker } from "@/state/live";
import { live } from "@/telemetry/live";
import { defaultFuelForm, MAX_FUEL_LAPS, planFuel, type FuelForm } from "./fuelPlan";
import { LapTimeField } from "./LapTimeField";
import { RaceModeField } from "./RaceModeField";
import { liveFuelNumbers, type LiveFuelNumbers } from "./liveNumbers";

/** How often the card looks whether the live session has numbers to offer. */
const OFFER_CHECKS_PER_SECOND = 2;

const offers = (numbers: LiveFuelNumbers) => numbers.perLap !== null || numbers.lapMs !== null;

export function useFuelText(): (fuel: number) => string {
  const locale = localeOf(useLanguage());
  return (fuel) =>
    Number.isFinite(fuel)
      ? fuel.toLocaleString(locale, { minimumFractionDigits: 1, maximumFractionDigits: 1 })
      : "—";
}

/** Created anew for each game, so the form starts from the defaults. */
export function FuelCard({ unit }: { unit: string }) {
  const t = useT();
  const fuelText = useFuelText();
  const [form, setForm] = useState<FuelForm>(() => defaultFuelForm(unit));
  const laps = useLive("session", (session) => session?.laps);
  const change = (changes: Partial<FuelForm>) => setForm((current) => ({ ...current, ...changes }));
  const plan = planFuel(form);
  const readSession = () => liveFuelNumbers((id) => live.readId(id), laps ?? [], unit);
  // Read again on the click: the card does not render with every frame.
  const offered = offers(readSession());
  // The live values change without a render: the check redraws the card when the offer changes.
  const [, setOffered] = useState(offered);
  useTicker(() => setOffered(offers(readSession())), OFFER_CHECKS_PER_SECOND);
  const withUnit = (fuel: number) => `${fuelText(fuel)} ${unit}`;

  function takeSessionNumbers() {
    const numbers = readSession();
    change({
      ...(numbers.perLap !== null && { perLap: numbers.perLap }),
      ...(numbers.tank !== null && { tank: numbers.tank }),
      ...(numbers.lapMs !== null && { lapMs: numbers.lapMs }),
    });
  }

  return (
    <Card className="tools-fuel">
      <Heading tip={t("tools.fuelHint", { unit })}>{t("tools.fuel")}</Heading>
      <RaceModeField mode={form.mode} onChange={(mode) => change({ mode })} />
      {form.mode === "laps" ? (
        <Field label={t("tools.laps")}>
          <NumberInput
            value={form.laps}
            min={1}
            max={MAX_FUEL_LAPS}
            integer
            onChange={(value) => change({ laps: value })}
          />
        </Field>
      ) : (
        <>
          <Field label={t("tools.minutes")}>
            <NumberInput
              value={form.minutes}
              min={1}
              max={1440}
              suffix={t("tools.minutesSuffix")}
              onChange={(minutes) => change({ minutes })}
            />
          </Field>
          <Checkbox
            checked={form.extraLap}
            onChange={(extraLap) => change({ extraLap })}
            label={t("tools.extraLap")}
          />
        </>
      )}
      <Field label={t("tools.lapTime")}>
        <LapTimeField lapMs={form.lapMs} commit="blur" onChange={(lapMs) => change({ lapMs })} />
      </Field>
      <Field label={t("tools.perLap", { unit })}>
        <NumberInput
          value={form.perLap}
          min={0}
          step={0.1}
          onChange={(perLap) => change({ perLap })}
        />
      </Field>
      <Field label={t("tools.tank", { unit })}>
        <NumberInput value={form.tank} min={0} onChange={(tank) => change({ tank })} />
      </Field>
      <Field label={t("tools.margin")}>
        <NumberInput
          value={form.marginLaps}
          min={0}
          max={10}
          step={0.5}
          suffix={t("tools.lapsSuffix")}
          onChange={(marginLaps) => change({ marginLaps })}
        />
      </Field>
      <div className="row">
        <Button
          icon="Gauge"
          disabled={!offered}
          tip={t("tools.fromSessionTip")}
          onClick={takeSessionNumbers}
        >
          {t("tools.fromSession")}
        </Button>
      </div>
      {plan ? (
        <div className="tools-fuel-result" aria-live="polite">
          <div className="tools-start-with">
            <span className="muted">{t("tools.startWith")}</span>
            <strong>{withUnit(plan.stints[0]?.fuelAtStart ?? NaN)}</strong>
          </div>
          <Hint>
            {t("tools.raceLaps", { n: plan.raceLaps })} ·{" "}
            {t("tools.totalFuel", { v: withUnit(plan.total) })}
          </Hint>
          {plan.overTank && <Banner>{t("tools.overTank")}</Banner>}
          {plan.stops > 0 && (
            <>
              <p>{t("tools.stops", { n: plan.stops })}</p>
              <table className="data-table" aria-label={t("tools.stops", { n: plan.stops })}>
                <thead>
                  <tr>
                    <th>{t("tools.stint")}</th>
                    <th>{t("tools.stintLaps")}</th>
                    <th>{t("tools.stintFuel")}</th>
                  </tr>
                </thead>
                <tbody>
                  {plan.stints.map((stint, index) => (
                    <tr key={index}>
                      <td>{index + 1}</td>
                      <td>{stint.laps}</td>
                      <td>
                        {index === 0
                          ? `${withUnit(stint.fuelAtStart)} (${t("tools.start")})`
                          : `+${withUnit(stint.add)}`}
                      </td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </>
          )}
        </div>
      ) : (
        <Hint>{t("tools.fuelMissing")}</Hint>
      )}
    </Card>
  );
}
