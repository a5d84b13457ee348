import type { ReactNode } from "react";
import "./TipIllustration.css";

const SOUND_BARS = [0, 1, 2, 3, 4].map((bar) => (
  <rect
    key={bar}
    className="tip-bar"
    x={16 + bar * 7}
    y={4}
    width={4}
    height={20}
    rx={2}
    style={{ animationDelay: `${bar * -0.23}s` }}
  />
));

const DRAWINGS: Partial<Record<string, ReactNode>> = {
  voice: SOUND_BARS,
  radio: SOUND_BARS,
  mic: (
    <>
      <circle className="tip-ring" cx={32} cy={14} r={13} />
      <rect x={29} y={7} width={6} height={10} rx={3} />
      <path className="tip-line" d="M26 14a6 6 0 0 0 12 0m-6 6v3" />
    </>
  ),
  toggle: (
    <>
      <rect className="tip-switch" x={17} y={6} width={30} height={16} rx={8} />
      <circle className="tip-thumb" cx={25} cy={14} r={6} />
    </>
  ),
  slider: (
    <>
      <path className="tip-line" d="M8 14h48" />
      <circle className="tip-knob" cx={12} cy={14} r={5} />
    </>
  ),
  lap: (
    <>
      <rect className="tip-line" x={8} y={4} width={48} height={20} rx={10} />
      <rect className="tip-lap" x={8} y={4} width={48} height={20} rx={10} pathLength={100} />
    </>
  ),
  fuel: (
    <>
      <rect className="tip-line" x={10} y={7} width={44} height={14} rx={3} />
      <rect className="tip-fuel" x={13} y={10} width={38} height={8} rx={1} />
    </>
  ),
};

const TWO_ENDS = (
  <>
    <path className="tip-line tip-link" d="M18 14h28" />
    <circle cx={12} cy={14} r={4} />
    <circle cx={52} cy={14} r={4} />
  </>
);

export function TipIllustration({ motion }: { motion: string }) {
  return (
    <svg className="tip-motion" viewBox="0 0 64 28" aria-hidden>
      {DRAWINGS[motion] ?? TWO_ENDS}
    </svg>
  );
}
