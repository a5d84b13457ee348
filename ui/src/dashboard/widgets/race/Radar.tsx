import { useRef, useState } from "react";
import { live } from "@/telemetry/live";
import { Cached } from "../../runtime/cached";
import { useCanvas } from "../../runtime/canvas";
import { carPosition } from "../../runtime/channels";
import { useWidget } from "../../runtime/context";
import * as option from "../options";
import { propertySheet } from "../propertySheet";
import { BroadcastingGate } from "./BroadcastingGate";
import { HeadingTracker, nearCars, sideThreats, type NearCar } from "./proximity";
import { drawScope } from "./radarScope";

const OPTIONS = {
  range: option.number({ en: "Range (m)", pt: "Alcance (m)" }, 25, { min: 10, max: 80, step: 5 }),
  autoHide: option.bool(
    { en: "Show only with a car close", pt: "Mostrar só com carro perto" },
    false,
  ),
  numbers: option.bool({ en: "Car numbers", pt: "Números dos carros" }, true),
};

const LINGER_MS = 1500;
const FADE_PER_TICK = 0.2;
const MIN_VISIBLE_OPACITY = 0.02;

function Radar({ range, autoHide, numbers }: option.Options<typeof OPTIONS>) {
  const { editor, palette } = useWidget();
  const [tracker] = useState(() => new HeadingTracker());
  const [sighting] = useState(() => new Cached<NearCar[]>());
  const lastCompanyMs = useRef(-Infinity);
  const opacity = useRef(0);

  const canvas = useCanvas((context, { width, height }, nowMs) => {
    const position = carPosition();
    tracker.update(position);
    // The cars stay as they were seen with the heading of that moment, or they would swing in corners.
    const cars = sighting.get([live.standings, range, tracker.heading === null], () => {
      const own = {
        position,
        heading: tracker.heading,
        lapFraction: live.readId("timing.lapProgress"),
      };
      return nearCars(live.standings, own, live.session?.track.lengthM ?? 0, range);
    });
    const threats = sideThreats(cars, live.readId("race.carLeftRight"));

    if (cars.length > 0 || threats.left > 0 || threats.right > 0) {
      lastCompanyMs.current = nowMs;
    }
    const wanted = nowMs - lastCompanyMs.current < LINGER_MS ? 1 : 0;
    opacity.current =
      autoHide && !editor ? opacity.current + (wanted - opacity.current) * FADE_PER_TICK : 1;
    if (opacity.current >= MIN_VISIBLE_OPACITY) {
      const radius = Math.max(1, Math.min(width, height) / 2 - 2);
      context.globalAlpha = opacity.current;
      context.translate(width / 2, height / 2);
      drawScope(context, {
        radius,
        rangeM: range,
        cars,
        ...threats,
        showNumbers: numbers,
        ownColor: palette.blue,
      });
    }
  });
  return (
    <BroadcastingGate>
      <canvas ref={canvas} className="w-canvas" />
    </BroadcastingGate>
  );
}

export const radar = propertySheet(Radar, OPTIONS);
