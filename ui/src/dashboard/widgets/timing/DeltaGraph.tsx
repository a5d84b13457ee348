import { useState } from "react";
import { live } from "@/telemetry/live";
import { strokeLine } from "@/charts/shapes";
import { useCanvas } from "../../runtime/canvas";
import { useLapChange } from "../../runtime/channels";
import { useWidget } from "../../runtime/context";
import { TimeSeries } from "../general/timeSeries";
import type * as option from "../options";
import { propertySheet } from "../propertySheet";
import { deltaRangeOption } from "../sharedOptions";
import { deltaShare } from "./deltaReading";

const OPTIONS = { range: deltaRangeOption(2, 0.2) };

const SAMPLES_PER_LAP = 1000;
const MARGIN_PX = 3;

function DeltaGraph({ range }: option.Options<typeof OPTIONS>) {
  const { palette } = useWidget();
  const [lap] = useState(() => new TimeSeries(1, SAMPLES_PER_LAP, 1 / SAMPLES_PER_LAP));
  const newLap = useLapChange();

  const canvas = useCanvas((context, { width, height }) => {
    const progress = live.readId("timing.lapProgress");
    const deltaMs = live.readId("delta.live");
    if (newLap()) {
      lap.clear();
    }
    if (Number.isFinite(progress + deltaMs)) {
      lap.pushThinning(progress, () => deltaMs);
    }

    const middle = height / 2;
    const isSlower = (sample: number) => lap.value(0, sample) > 0;
    const extendTo = (sample: number) =>
      context.lineTo(
        lap.x(sample) * width,
        middle - deltaShare(lap.value(0, sample), range) * (middle - MARGIN_PX),
      );
    strokeLine(context, palette.tick, 0, middle, width, middle);
    context.lineWidth = 2;
    for (let sample = 1; sample < lap.length;) {
      const slower = isSlower(sample);
      context.beginPath();
      extendTo(sample - 1);
      while (sample < lap.length && isSlower(sample) === slower) {
        extendTo(sample++);
      }
      context.strokeStyle = slower ? palette.red : palette.green;
      context.stroke();
    }
  });
  return <canvas ref={canvas} className="w-canvas" />;
}

export const deltaGraph = propertySheet(DeltaGraph, OPTIONS);
