import { audioOutput } from "@/audio/output";
import type { DashboardAlert } from "../document/types";

const GAIN = 0.08;
const TONES = {
  critical: { frequency: 880, seconds: 0.35 },
  warning: { frequency: 660, seconds: 0.18 },
};

export function beep(severity: DashboardAlert["severity"]): void {
  const output = audioOutput();
  if (!output) {
    return;
  }
  const { frequency, seconds } = TONES[severity];
  const tone = new OscillatorNode(output, { frequency });
  tone.connect(new GainNode(output, { gain: GAIN })).connect(output.destination);
  tone.start();
  tone.stop(output.currentTime + seconds);
}
