/** Grass, sand and dirt come as tens of thousands of marks, so they are drawn once into images. */
import type { TrackColors } from "./colors";
import { MARK_DIRT, MARK_GRASS, MARK_SAND, type TrackGeometry } from "./geometry";

const TILE_CELLS = 128;
const PX_PER_CELL = 2;
const DOT_RADIUS_PX = 2.2;
/** A dot this close to a border also shows in the tile next door. */
const SPILL_CELLS = 2;

export interface SurfaceTile {
  image: HTMLCanvasElement;
  /** The tile's corner and side, in world metres. */
  x: number;
  z: number;
  sizeM: number;
}

function tilesReached(cell: number): Set<number> {
  return new Set([cell - SPILL_CELLS, cell + SPILL_CELLS].map((at) => Math.floor(at / TILE_CELLS)));
}

function buildTiles({ marks, markSize }: TrackGeometry, colors: TrackColors): SurfaceTile[] {
  const colorOf = new Map([
    [MARK_GRASS, colors.grass],
    [MARK_SAND, colors.sand],
    [MARK_DIRT, colors.dirt],
  ]);
  const sizeM = TILE_CELLS * markSize;
  const tiles = new Map<string, SurfaceTile>();
  const tileAt = (column: number, row: number) => {
    let tile = tiles.get(`${column},${row}`);
    if (!tile) {
      const image = document.createElement("canvas");
      image.width = image.height = TILE_CELLS * PX_PER_CELL;
      tile = { image, x: column * sizeM, z: row * sizeM, sizeM };
      tiles.set(`${column},${row}`, tile);
    }
    return tile;
  };
  const paintDot = (tile: SurfaceTile, x: number, z: number, color: string) => {
    const context = tile.image.getContext("2d");
    if (context) {
      const pxPerM = PX_PER_CELL / markSize;
      context.fillStyle = color;
      context.beginPath();
      context.arc((x - tile.x) * pxPerM, (z - tile.z) * pxPerM, DOT_RADIUS_PX, 0, 2 * Math.PI);
      context.fill();
    }
  };
  for (const [x, z, kind] of marks) {
    const color = colorOf.get(kind);
    if (!color) {
      continue;
    }
    for (const column of tilesReached(x / markSize)) {
      for (const row of tilesReached(z / markSize)) {
        paintDot(tileAt(column, row), x, z, color);
      }
    }
  }
  return [...tiles.values()];
}

const built = new WeakMap<TrackGeometry, { colorKey: string; tiles: SurfaceTile[] }>();

export function surfaceTiles(geometry: TrackGeometry, colors: TrackColors): SurfaceTile[] {
  const colorKey = [colors.grass, colors.sand, colors.dirt].join("|");
  let entry = built.get(geometry);
  if (entry?.colorKey !== colorKey) {
    entry = { colorKey, tiles: buildTiles(geometry, colors) };
    built.set(geometry, entry);
  }
  return entry.tiles;
}
