import { classNames } from "@/base/classNames";
import "./Logo.css";

/** The letters of the name, each one stroke, on a line 26 units high. */
const WORDMARK = [
  "M20 2H9a7 7 0 0 0-7 7v8a7 7 0 0 0 7 7h11",
  "M35 2h6a7 7 0 0 1 7 7v8a7 7 0 0 1-7 7h-6a7 7 0 0 1-7-7V9a7 7 0 0 1 7-7z",
  "M58 26V2h12a6.5 6.5 0 0 1 0 13H58m10 0 8 11",
  "M82 0l9 24h3l9-24",
  "M104 26l9-24h3l9 24",
  "M133 26V2h2l14 22h2V0",
  "M179 2h-18v22h18m-18-11h15",
].join("");

const VIEW_BOXES = {
  symbol: [0, 4, 62, 56],
  wordmark: [-4, -2, 188, 30],
  lockup: [0, 4, 262, 56],
  full: [0, 4, 262, 72],
} as const;

export const TAGLINE = "Sim racing telemetry";

interface LogoProps {
  /** The symbol, the name, both side by side ("lockup"), or both with the tagline ("full"). */
  variant?: keyof typeof VIEW_BOXES;
  height: number;
  className?: string;
}

export function Logo({ variant = "lockup", height, className }: LogoProps) {
  const box = VIEW_BOXES[variant];
  return (
    <svg
      className={classNames("logo", className)}
      viewBox={box.join(" ")}
      width={(height * box[2]) / box[3]}
      height={height}
      role="img"
      aria-label="Corvane"
    >
      {variant !== "wordmark" && (
        <>
          <path
            className="logo-corner"
            d="M44 12H27C16 12 8 21 8 32s8 20 19 20h17"
            pathLength={1}
          />
          <path className="logo-chevron" d="M32 22h13l13 10-13 10H32l13-10z" />
        </>
      )}
      {variant !== "symbol" && (
        <g transform={variant === "wordmark" ? "skewX(-8)" : "translate(78 19) skewX(-8)"}>
          <path className="logo-name" d={WORDMARK} />
        </g>
      )}
      {variant === "full" && (
        <text className="logo-tagline" x={75} y={62} textLength={177}>
          {TAGLINE.toUpperCase()}
        </text>
      )}
    </svg>
  );
}
