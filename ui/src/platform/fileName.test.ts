import { describe, expect, it } from "vitest";
import { safeFileName } from "./fileName";

describe("a suggested file name", () => {
  it.each([
    ["Max - Spa - 2025-03-01.gt7session", "Max - Spa - 2025-03-01.gt7session"],
    ["../../.bashrc", ".._.._.bashrc"],
    ["Max - Le Mans / 24h - 2025-03-01.gt7session", "Max - Le Mans _ 24h - 2025-03-01.gt7session"],
    ["C:\\Users\\me.csv", "C:_Users_me.csv"],
    ["tab\there\nnew\u007f\u0085line.ld", "tab_here_new__line.ld"],
    ["..", "_"],
    ["", "_"],
  ])("%j becomes %j", (name, safe) => {
    expect(safeFileName(name)).toBe(safe);
  });
});
