import { useLayoutEffect, useRef, type MouseEvent } from "react";
import type { GameId } from "@/telemetry/games";
import type { TrackListItem } from "@/telemetry/records";
import { readTrackColors } from "@/trackmap/colors";
import { useTrackGeometry } from "@/trackmap/outlines";
import { paintTrack } from "@/trackmap/painter";
import { projectionOf } from "@/trackmap/projection";
import { QualityBadge } from "@/trackmap/QualityBadge";
import {
  boundaryAt,
  boundaryPoint,
  fitToPreview,
  MAX_SECTOR_BOUNDARIES,
  PREVIEW_HEIGHT,
  PREVIEW_WIDTH,
  previewView,
} from "./preview";

interface TrackPreviewProps {
  track: TrackListItem;
  gameId: GameId;
  /** A click near the line adds a boundary there. */
  onSectors(boundaries: number[]): void;
  label: string;
}

const PANEL = { width: PREVIEW_WIDTH, height: PREVIEW_HEIGHT };
/** Right of this, a boundary's label goes on the left of its dot, inside the box. */
const LABEL_FLIP_X = PREVIEW_WIDTH - 40;
/** As wide as the plain band drawn without a map, so that a long circuit still shows its road. */
const MIN_ROAD_PX = 9;

/** The driven line with its start and sector boundaries, over the circuit when it is known. */
export function TrackPreview({ track, gameId, onSectors, label }: TrackPreviewProps) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const geometry = useTrackGeometry(track.points, gameId);

  useLayoutEffect(() => {
    const context = canvas.current?.getContext("2d");
    if (!context || !canvas.current) {
      return;
    }
    const ratio = window.devicePixelRatio || 1;
    canvas.current.width = PREVIEW_WIDTH * ratio;
    canvas.current.height = PREVIEW_HEIGHT * ratio;
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.clearRect(0, 0, PREVIEW_WIDTH, PREVIEW_HEIGHT);
    if (geometry && track.points.length >= 2) {
      const projection = projectionOf(previewView(track.points), PANEL);
      paintTrack(context, geometry, projection, readTrackColors(canvas.current), {
        minWidthPx: MIN_ROAD_PX,
      });
    }
  }, [geometry, track.points]);

  if (track.points.length < 2) {
    return null;
  }
  const drawn = fitToPreview(track.points);
  const path = drawn.map(([x, z], index) => `${index ? "L" : "M"}${x} ${z}`).join(" ");
  const [startX = 0, startZ = 0] = drawn[0] ?? [];

  function click(event: MouseEvent<SVGSVGElement>) {
    if (track.sectors.length >= MAX_SECTOR_BOUNDARIES) {
      return;
    }
    const box = event.currentTarget.getBoundingClientRect();
    const x = ((event.clientX - box.left) / (box.width || PREVIEW_WIDTH)) * PREVIEW_WIDTH;
    const z = ((event.clientY - box.top) / (box.height || PREVIEW_HEIGHT)) * PREVIEW_HEIGHT;
    const boundary = boundaryAt(drawn, [x, z]);
    if (boundary !== null && boundary > 0 && boundary < 1 && !track.sectors.includes(boundary)) {
      onSectors([...track.sectors, boundary].sort((a, b) => a - b));
    }
  }

  return (
    <div className="track-preview-frame">
      <div className="track-preview">
        <canvas ref={canvas} />
        <svg
          viewBox={`0 0 ${PREVIEW_WIDTH} ${PREVIEW_HEIGHT}`}
          role="img"
          aria-label={label}
          onClick={click}
        >
          {!geometry && (
            <path d={path} fill="none" stroke="#2a323c" strokeWidth={9} strokeLinejoin="round" />
          )}
          <path d={path} fill="none" stroke="#8a96a6" strokeWidth={1.5} />
          <rect x={startX - 4} y={startZ - 4} width={8} height={8} fill="#fff" />
          {track.sectors.map((boundary, index) => {
            const [x, z] = boundaryPoint(drawn, boundary) ?? [0, 0];
            return (
              <g key={boundary}>
                <circle cx={x} cy={z} r={6} fill="#ffb020" />
                <text
                  x={x > LABEL_FLIP_X ? x - 9 : x + 9}
                  y={z - 8}
                  fill="#ffb020"
                  fontSize={12}
                  textAnchor={x > LABEL_FLIP_X ? "end" : "start"}
                >
                  S{index + 2}
                </text>
              </g>
            );
          })}
        </svg>
      </div>
      {geometry && <QualityBadge quality={geometry.quality} />}
    </div>
  );
}
