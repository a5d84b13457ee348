import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { gunzipSync } from "node:zlib";
import { expect, test } from "../fixtures";
import { encrypt } from "../fixtures/gt7Packet";

/** Three laps of Spa in GT7's richest packet; never part of the repository. */
const CAPTURE = join(
  import.meta.dirname,
  "../../../shared/games/captures/gt7-c-spa-3laps-derived.udp.gz",
);
const C_NONCE_MASK = 0xdeadbeef;
const OFFSET = { x: 4, z: 12, seed: 64, speed: 76, packetId: 112, lap: 116 };
/** Twenty times faster than the game, so that a lap takes six seconds. */
const PACKETS_PER_TICK = 20;
const MAX_POINTS = 400;

interface Packet {
  bytes: Buffer;
  seed: number;
  plain: Buffer;
}

function readCapture(): Packet[] {
  const raw = gunzipSync(readFileSync(CAPTURE));
  const packets: Packet[] = [];
  for (let at = 0; at < raw.length;) {
    const length = raw.readUInt16LE(at + 4);
    const bytes = raw.subarray(at + 6, at + 6 + length);
    const seed = bytes.readUInt32LE(OFFSET.seed);
    packets.push({ bytes, seed, plain: encrypt(Buffer.from(bytes), seed, C_NONCE_MASK) });
    at += 6 + length;
  }
  return packets;
}

const spotOf = ({ plain }: Packet): [number, number] => [
  plain.readFloatLE(OFFSET.x),
  plain.readFloatLE(OFFSET.z),
];

/** The same packet again, as from a car standing still. */
function parked({ plain, seed }: Packet, packetId: number): Buffer {
  const still = Buffer.from(plain);
  still.writeFloatLE(0, OFFSET.speed);
  still.writeInt32LE(packetId, OFFSET.packetId);
  return encrypt(still, seed, C_NONCE_MASK);
}

interface Board {
  n: number;
  x: number;
  z: number;
}

test.skip(!existsSync(CAPTURE), `no GT7 capture at ${CAPTURE}`);
test.use({ settings: { autoConnect: false } });

test("a board marked from the stopped car has its corner and stays in another window", async ({
  corvane,
  page,
  context,
  playStation,
}) => {
  test.setTimeout(120_000);
  const packets = readCapture();
  const lapOf = (packet: Packet) => packet.plain.readInt16LE(OFFSET.lap);
  const firstLap = packets.filter((packet) => lapOf(packet) === 1);
  const stride = Math.ceil(firstLap.length / MAX_POINTS);
  const path = firstLap.filter((_, index) => index % stride === 0).map(spotOf);
  await corvane.open("settings");
  const map = await corvane.request<{ boards: Board[] } | null>("track_map", {
    path,
    game: "gt7",
  });
  const board = map?.boards.find((entry) => entry.n === 100);
  expect(board, "the circuit has a board 100").toBeTruthy();
  // Where the second lap passes nearest to it, the car stops.
  const away = (packet: Packet) =>
    Math.hypot(spotOf(packet)[0] - board!.x, spotOf(packet)[1] - board!.z);
  const secondLap = packets.findIndex((packet) => lapOf(packet) === 2);
  const stop = packets
    .map((packet, index) => ({ index, awayM: away(packet) }))
    .filter(({ index }) => index >= secondLap && lapOf(packets[index]!) === 2)
    .sort((a, b) => a.awayM - b.awayM)[0]!.index;

  let cursor = 0;
  playStation.packetsPerTick = PACKETS_PER_TICK;
  playStation.source = (packetId) => {
    if (cursor < stop) {
      return packets[cursor++]!.bytes;
    }
    playStation.packetsPerTick = 1;
    return parked(packets[stop]!, packetId);
  };
  await page.evaluate(() => localStorage.setItem("corvane.section.boards", "1"));
  const panel = page.locator('[data-section="connection"]');
  await panel.getByLabel("PlayStation IP").fill(playStation.address);
  playStation.playing = true;
  await panel.getByRole("button", { name: "Connect", exact: true }).click();
  await corvane.goTo("tracks");

  const card = page.locator(".panel-section", { hasText: "Mark braking boards" });
  await expect(card.getByText("Car stopped: ready to mark.")).toBeVisible({ timeout: 60_000 });
  await card.getByRole("button", { name: "Mark board 100" }).click();
  await expect(card.getByText(/^Board 100 marked/)).toBeVisible();
  const stored = () =>
    page.evaluate(() => JSON.parse(localStorage.getItem("corvane.boards.v1") ?? "{}"));
  const [mark] = (await stored()).mine;
  expect(mark).toMatchObject({ n: 100, feet: false, left: true, sent: false, gameId: "gt7" });
  expect(mark.entryM).toEqual(expect.any(Number));
  expect(mark.estimatedM).toBeCloseTo(mark.entryM - 100, 1);

  const pane = await context.newPage();
  await pane.addInitScript(() => localStorage.setItem("corvane.section.boards", "1"));
  await corvane.load({ window: "tracks" }, pane);
  const paneCard = pane.locator(".panel-section", { hasText: "Mark braking boards" });
  await expect(paneCard.getByText(/1 mark waiting to be sent/)).toBeVisible();
  await pane.reload();
  await expect(paneCard.getByText(/1 mark waiting to be sent/)).toBeVisible();
  await expect(paneCard.locator(".board-marks li")).toHaveText([/100.*Left.*not sent/]);
});
