import { closeSync, openSync, readFileSync, readSync, statSync, writeSync } from "node:fs";
import { join } from "node:path";
import { expect, test } from "../fixtures";

/** Writes zeros over one page in the middle of the file, as a failing disk may. */
function spoilMiddlePage(file: string): void {
  const descriptor = openSync(file, "r+");
  try {
    const header = Buffer.alloc(2);
    readSync(descriptor, header, 0, 2, 16);
    const pageSize = header.readUInt16BE(0) === 1 ? 65536 : header.readUInt16BE(0);
    const pages = Math.floor(statSync(file).size / pageSize);
    writeSync(descriptor, Buffer.alloc(pageSize), 0, pageSize, Math.floor(pages / 2) * pageSize);
  } finally {
    closeSync(descriptor);
  }
}

test("a damaged page of the history is told once, with what to do", async ({
  corvane,
  page,
  bridge,
}) => {
  const [sessionId] = await bridge.seed({ laps: 13 });
  spoilMiddlePage(join(bridge.dataDir, "gt7.db"));
  await corvane.open("sessions");

  const failures: string[] = [];
  for (let lap = 1; lap <= 13; lap++) {
    for (const method of ["lap_samples", "lap_trace"]) {
      await corvane.request(method, { sessionId, lap }).catch((error: Error) => {
        failures.push(error.message);
      });
    }
  }
  expect(failures.length).toBeGreaterThan(1);
  expect(failures[0]).toMatch(/malformed/);

  const told = page.locator(".toast", { hasText: "The history file is damaged" });
  await expect(told).toHaveCount(1);
  await expect(told).toContainText("Restore a backup in Settings → Backup and restore");
  const log = readFileSync(join(bridge.dataDir, "logs/gt7.log"), "utf8");
  expect(log).toMatch(/the request lap_(samples|trace) met damage/);
  expect(log).toMatch(/found damage: /);
});
