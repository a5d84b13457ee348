import { useT } from "@/i18n";
import { live } from "@/telemetry/live";
import { NO_VALUE } from "@/telemetry/wording";
import { useLabel } from "../../runtime/channels";
import { useFontSize, useWidget } from "../../runtime/context";
import { Label } from "../parts/Line";
import { LiveValue, type Reading } from "../parts/LiveValue";
import { propertySheet } from "../propertySheet";

function readPosition(showCarCount: boolean): Reading {
  const place = Math.round(live.readId("race.position"));
  const cars = Math.round(live.readId("race.carCount"));
  return place > 0
    ? { text: `P${place}`, unit: showCarCount && cars > 0 ? `/${cars}` : "" }
    : { text: NO_VALUE };
}

function Position() {
  const { hideUnit } = useWidget().value;
  return (
    <>
      <Label text={useLabel(useT()("widget.position"))} />
      <LiveValue read={() => readPosition(!hideUnit)} fontSize={useFontSize(0.62, 0.34)} />
    </>
  );
}

export const position = propertySheet(Position, {}, { typography: true, valueSection: true });
