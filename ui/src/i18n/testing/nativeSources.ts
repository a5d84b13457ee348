import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

/** The text of every C++ source and header of the native side, its tests and test doubles left out. */
export function nativeSources(): string[] {
  const root = fileURLToPath(new URL("../../../..", import.meta.url));
  return ["core/src", "app/src", "discord"].flatMap((folder) =>
    readdirSync(join(root, folder), { recursive: true, encoding: "utf8" })
      .filter((file) => /\.(cpp|h)$/.test(file) && !/_test\.cpp$|(^|\/)testing\//.test(file))
      .map((file) => readFileSync(join(root, folder, file), "utf8")),
  );
}
