import { useT } from "@/i18n";
import { live } from "@/telemetry/live";
import { useLabel, wholeNumber } from "../../runtime/channels";
import { useFontSize } from "../../runtime/context";
import { Label } from "../parts/Line";
import { LiveValue } from "../parts/LiveValue";
import { propertySheet } from "../propertySheet";

function readLap() {
  const lap = Math.max(0, live.readId("timing.lapCount"));
  const total = live.readId("timing.totalLaps");
  return { text: wholeNumber(lap, total > 0 ? `/${wholeNumber(total)}` : "") };
}

function LapCounter() {
  return (
    <>
      <Label text={useLabel(useT()("widget.lap"))} />
      <LiveValue read={readLap} fontSize={useFontSize(0.55, 0.32)} />
    </>
  );
}

export const lapCounter = propertySheet(LapCounter, {}, { typography: true, valueSection: true });
