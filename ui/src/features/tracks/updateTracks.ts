import { isRecord } from "@/base/json";
import type { Method, Methods, Reply } from "@/bridge/methods";
import type { Bundle } from "@/bridge/methods/tracks";

/** The circuits of the centre-line database that the world maps are built from. */
export const WORLD_CIRCUITS = [
  "Austin",
  "BrandsHatch",
  "Budapest",
  "Catalunya",
  "Hockenheim",
  "IMS",
  "Melbourne",
  "MexicoCity",
  "Montreal",
  "Monza",
  "MoscowRaceway",
  "Norisring",
  "Nuerburgring",
  "Oschersleben",
  "Sakhir",
  "SaoPaulo",
  "Sepang",
  "Shanghai",
  "Silverstone",
  "Sochi",
  "Spa",
  "Spielberg",
  "Suzuka",
  "YasMarina",
  "Zandvoort",
] as const;

const BUNDLE_PATH = /^tracks\/[A-Za-z0-9_.-]+\.json$/;

export type Progress =
  { step: "checking" } | { step: "downloading"; n: number; total: number } | { step: "building" };

export interface UpdateSteps {
  /** The two dataset addresses; an empty one is skipped. */
  worldUrl: string;
  gt7Url: string;
  /** Rejects with "HTTP" and the status code for an answer that is not a success. */
  download(url: string): Promise<string>;
  call<M extends Method>(method: M, params: Parameters<Methods[M]>[0]): Promise<Reply<M>>;
  progress(progress: Progress): void;
  /** Today in UTC, year-month-day. */
  built: string;
}

/** What the driver is told; `error` is why the GT7 pack could not be built. */
export type UpdateOutcome =
  { kind: "updated"; improved: number } | { kind: "upToDate" } | { kind: "failed"; error: string };

const address = (base: string, file: string) => (base.endsWith("/") ? base : `${base}/`) + file;

const list = (value: unknown): Record<string, unknown>[] =>
  Array.isArray(value) ? value.filter(isRecord) : [];

/** Only the parts the native side reads; a missing list is empty. */
export function bundleOf(document: unknown): Bundle {
  const source = isRecord(document) ? document : {};
  const meta = isRecord(source.meta) ? source.meta : {};
  return {
    meta: { updated_at: typeof meta.updated_at === "string" ? meta.updated_at : "" },
    edges: list(source.edges).map(({ x, z, hx, hz, side, kind }) => ({ x, z, hx, hz, side, kind })),
    corners: list(source.corners).map(({ name, apex }) => ({ name, apex })),
    sections: list(source.sections).map(({ name, start, end }) => ({ name, start, end })),
  };
}

async function updateWorld(steps: UpdateSteps): Promise<boolean> {
  const files: Record<string, string> = {};
  for (const [index, circuit] of WORLD_CIRCUITS.entries()) {
    steps.progress({ step: "downloading", n: index + 1, total: WORLD_CIRCUITS.length });
    files[circuit] = await steps.download(address(steps.worldUrl, `${circuit}.csv`));
  }
  await steps.call("track_world_refresh", { files, built: steps.built });
  return true;
}

async function updatePack(steps: UpdateSteps): Promise<number> {
  const index: unknown = JSON.parse(await steps.download(address(steps.gt7Url, "index.json")));
  const signatures: unknown = JSON.parse(
    await steps.download(address(steps.gt7Url, "signatures.json")),
  );
  const needed = (await steps.call("track_pack_needs", { game: "gt7", index })).filter((path) =>
    BUNDLE_PATH.test(path),
  );
  const bundles: Record<string, Bundle> = {};
  for (const [n, path] of needed.entries()) {
    steps.progress({ step: "downloading", n: n + 1, total: needed.length });
    bundles[path] = bundleOf(JSON.parse(await steps.download(address(steps.gt7Url, path))));
  }
  steps.progress({ step: "building" });
  const refreshed = await steps.call("track_pack_refresh", {
    game: "gt7",
    index,
    signatures,
    bundles,
    built: steps.built,
  });
  return refreshed.improved;
}

const textOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

/**
 * Downloads the world circuits, then the GT7 pack. The world circuits are a bonus: when they cannot
 * be had they are passed over without a word. Only a pack that could not be built, with nothing
 * new from the world either, is a failure; the maps already there keep working in every case.
 */
export async function updateTracks(steps: UpdateSteps): Promise<UpdateOutcome> {
  steps.progress({ step: "checking" });
  const worldUpdated = steps.worldUrl ? await updateWorld(steps).catch(() => false) : false;
  let improved = 0;
  if (steps.gt7Url) {
    try {
      improved = await updatePack(steps);
    } catch (error) {
      return worldUpdated
        ? { kind: "updated", improved: 0 }
        : { kind: "failed", error: textOf(error) };
    }
  }
  return improved > 0 || worldUpdated ? { kind: "updated", improved } : { kind: "upToDate" };
}

/** A download past every cache. */
export async function downloadText(url: string): Promise<string> {
  const response = await fetch(url, { cache: "no-store" });
  if (!response.ok) {
    throw new Error(`HTTP ${response.status}`);
  }
  return response.text();
}
