import { Badge, type Tone } from "@/controls";
import { useT } from "@/i18n";
import type { TrackGeometry } from "./geometry";

type Quality = TrackGeometry["quality"];

const TONES: Record<Quality, Tone> = {
  surveyed: "ok",
  reference: "info",
  approximate: "warn",
  learned: "neutral",
};

/** How far the drawn road can be trusted. */
export function QualityBadge({ quality }: { quality: Quality }) {
  const t = useT();
  return (
    <Badge tone={TONES[quality]} title={t(`track.source.${quality}.hint`)}>
      {t(`track.source.${quality}`)}
    </Badge>
  );
}
