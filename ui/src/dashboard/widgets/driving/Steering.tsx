import { useChannel, wholeNumber } from "../../runtime/channels";
import { useFontSize } from "../../runtime/context";
import { useLiveElement } from "../../runtime/liveElement";
import { useTick } from "../../runtime/tick";
import * as option from "../options";
import { LiveValue } from "../parts/LiveValue";
import { propertySheet } from "../propertySheet";

const OPTIONS = {
  channel: option.unlisted(option.channel(["number"], "steering.wheelRotation")),
  color: option.color({ en: "Wheel color", pt: "Cor do volante" }, "$text"),
  markColor: option.color({ en: "Top mark color", pt: "Cor da marca central" }, "$red"),
  showAngle: option.bool({ en: "Show angle", pt: "Mostrar ângulo" }, true),
};

const SPOKES = "M-38-6L-14-10H14L38-6V3L17 8Q8 12 6 20L4 38H-4L-6 20Q-8 12-17 8L-38 3Z";

const degrees = (radians: number) => (radians * 180) / Math.PI;

function Steering({ channel, color, markColor, showAngle }: option.Options<typeof OPTIONS>) {
  const readWheel = useChannel(channel);
  const readAngle = useChannel(channel);
  const fontSize = useFontSize(0.15, 0.2);
  const wheel = useLiveElement();
  // The games count a turn to the left as positive.
  useTick(() => wheel.style("transform", `rotate(${(-degrees(readWheel()) || 0).toFixed(1)}deg)`));
  return (
    <>
      <svg className="w-grow" viewBox="-50 -50 100 100">
        <g ref={wheel.ref}>
          <path d={SPOKES} fill={color} opacity={0.45} />
          <circle r={40} fill="none" stroke={color} strokeWidth={7} />
          <rect x={-3} y={-46} width={6} height={12} rx={1} fill={markColor} />
        </g>
      </svg>
      {showAngle && (
        <LiveValue
          read={() => ({ text: wholeNumber(degrees(readAngle()), "°") })}
          fontSize={fontSize}
        />
      )}
    </>
  );
}

export const steering = propertySheet(Steering, OPTIONS, { channelKeys: ["channel"] });
