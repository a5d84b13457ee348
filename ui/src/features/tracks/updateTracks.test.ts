import { describe, expect, it } from "vitest";
import type { Method } from "@/bridge/methods";
import { bundleOf, updateTracks, WORLD_CIRCUITS, type UpdateSteps } from "./updateTracks";

interface Fake {
  files?: Record<string, string>;
  failing?: Record<string, number>;
  needs?: string[];
  improved?: number;
  failingMethod?: string;
}

function steps({ files = {}, failing = {}, needs = [], improved = 0, failingMethod }: Fake) {
  const downloads: string[] = [];
  const calls: { method: Method; params: unknown }[] = [];
  const given: UpdateSteps = {
    worldUrl: "http://127.0.0.1:9/world/tracks",
    gt7Url: "http://127.0.0.1:9/gt7/",
    built: "2026-12-28",
    progress: () => {},
    async download(url) {
      downloads.push(url);
      const file = url.slice(url.lastIndexOf("/") + 1);
      if (failing[file]) {
        throw new Error(`HTTP ${failing[file]}`);
      }
      return files[file] ?? (file.endsWith(".json") ? "{}" : "x,y\n1,2");
    },
    async call(method, params) {
      calls.push({ method, params });
      if (method === failingMethod) {
        throw new Error("unsupported track pack");
      }
      const replies: Record<string, unknown> = {
        track_world_refresh: { circuits: 25 },
        track_pack_needs: needs,
        track_pack_refresh: { improved, info: null },
      };
      return replies[method] as never;
    },
  };
  return { given, downloads, calls };
}

describe("track map update", () => {
  it("asks for the 25 circuits and only the bundles the pack needs", async () => {
    const fake = steps({
      needs: ["tracks/spa.json", "tracks/monza.json", "../secret.json", "tracks/a/b.json"],
      improved: 2,
    });
    expect(await updateTracks(fake.given)).toEqual({ kind: "updated", improved: 2 });
    const csvs = fake.downloads.filter((url) => url.endsWith(".csv"));
    expect(csvs).toHaveLength(25);
    expect(csvs[0]).toBe("http://127.0.0.1:9/world/tracks/Austin.csv");
    expect(fake.downloads.filter((url) => url.includes("/gt7/"))).toEqual([
      "http://127.0.0.1:9/gt7/index.json",
      "http://127.0.0.1:9/gt7/signatures.json",
      "http://127.0.0.1:9/gt7/tracks/spa.json",
      "http://127.0.0.1:9/gt7/tracks/monza.json",
    ]);
    const refresh = fake.calls.find((call) => call.method === "track_pack_refresh");
    expect(Object.keys((refresh?.params as { bundles: object }).bundles)).toEqual([
      "tracks/spa.json",
      "tracks/monza.json",
    ]);
    const world = fake.calls.find((call) => call.method === "track_world_refresh");
    expect(Object.keys((world?.params as { files: object }).files)).toEqual([...WORLD_CIRCUITS]);
  });

  it.each([
    // The world circuits arrived, so the maps did improve: no warning, and nothing counted twice.
    [
      "a 500 on the pack's index",
      { failing: { "index.json": 500 } },
      {},
      { kind: "updated", improved: 0 },
    ],
    [
      "a refused pack",
      { failingMethod: "track_pack_refresh" },
      {},
      { kind: "updated", improved: 0 },
    ],
    // A missing circuit is passed over in silence; the pack's own count is what the toast says.
    [
      "a missing circuit",
      { failing: { "Spa.csv": 404 }, improved: 3 },
      {},
      { kind: "updated", improved: 3 },
    ],
    ["a missing circuit, nothing new", { failing: { "Spa.csv": 404 } }, {}, { kind: "upToDate" }],
    // Only a pack that failed with nothing from the world is a failure.
    [
      "both failing",
      { failing: { "Spa.csv": 404, "index.json": 500 } },
      {},
      { kind: "failed", error: "HTTP 500" },
    ],
    [
      "a failing pack alone",
      { failing: { "index.json": 503 } },
      { worldUrl: "" },
      { kind: "failed", error: "HTTP 503" },
    ],
  ])("after %s tells %j", async (_, fake: Fake, addresses: Partial<UpdateSteps>, outcome) => {
    const run = steps(fake);
    expect(await updateTracks({ ...run.given, ...addresses })).toEqual(outcome);
  });

  it("sends the world circuits even when the pack then fails, and none when one is missing", async () => {
    const packFails = steps({ failing: { "index.json": 500 } });
    await updateTracks(packFails.given);
    expect(packFails.calls.map((call) => call.method)).toEqual(["track_world_refresh"]);
    const circuitMissing = steps({ failing: { "Spa.csv": 404 } });
    await updateTracks(circuitMissing.given);
    expect(circuitMissing.calls.map((call) => call.method)).toEqual([
      "track_pack_needs",
      "track_pack_refresh",
    ]);
  });

  it.each([
    ["nothing new anywhere", { worldUrl: "" }, { kind: "upToDate" }],
    ["new world circuits only", {}, { kind: "updated", improved: 0 }],
    ["no address at all", { worldUrl: "", gt7Url: "" }, { kind: "upToDate" }],
  ])("reports %s", async (_, addresses: Partial<UpdateSteps>, outcome) => {
    const run = steps({});
    expect(await updateTracks({ ...run.given, ...addresses })).toEqual(outcome);
  });

  it("passes on only what the native side reads of a bundle", () => {
    expect(
      bundleOf({
        meta: { updated_at: "2026-01-01", author: "x" },
        edges: [{ x: 1, z: 2, hx: 0, hz: 1, side: "L", kind: "kerb", extra: true }],
        corners: "not a list",
      }),
    ).toEqual({
      meta: { updated_at: "2026-01-01" },
      edges: [{ x: 1, z: 2, hx: 0, hz: 1, side: "L", kind: "kerb" }],
      corners: [],
      sections: [],
    });
    expect(bundleOf(null).meta.updated_at).toBe("");
  });
});
