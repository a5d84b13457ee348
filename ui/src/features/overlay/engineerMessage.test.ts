import { expect, test } from "vitest";
import { shownMessage } from "./engineerMessage";

test.each([
  [{ kind: "box", text: "Box this lap" }, "box", 20_000],
  [{ kind: "push", text: "" }, "push", 8_000],
  [{ kind: "fuel", text: "" }, "fuel", 12_000],
  [{ kind: "tyres", text: "" }, "tyres", 12_000],
  [{ kind: "info", text: "" }, "info", 10_000],
  [{ kind: "", text: "" }, "info", 10_000],
  [{ kind: "BOX", text: "" }, "info", 10_000],
  [{ kind: "toString", text: "" }, "info", 10_000],
  [{ text: "no kind" }, "info", 10_000],
  [null, "info", 10_000],
])("%j is shown as %s for %d ms", (event, kind, shownMs) => {
  expect(shownMessage(event)).toMatchObject({ kind, shownMs });
});

test("the text is cut to 140 characters, not code units", () => {
  const long = "🏁".repeat(150);
  const shown = shownMessage({ kind: "info", text: long }).text;
  expect(Array.from(shown)).toHaveLength(140);
  expect(long.startsWith(shown)).toBe(true);
  expect(shownMessage({ kind: "info", text: "Box box" }).text).toBe("Box box");
});
