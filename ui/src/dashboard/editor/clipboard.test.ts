import { expect, it } from "vitest";
import { node } from "../testing/documents";
import { clipboardText, readClipboard } from "./clipboard";

it.each([
  null,
  "",
  "text",
  "{]",
  '{"kind":"other","nodes":[]}',
  '{"kind":"corvane-dashboard-clipboard"}',
])("takes %j for an empty clipboard", (text) => {
  expect(readClipboard(text)).toBeNull();
});

it("reads its own text and that of older versions", () => {
  const copied = [node("a")];
  expect(readClipboard(clipboardText(copied))).toEqual(copied);
  const old = JSON.stringify({ kind: "gt7-dashboard-clipboard", nodes: copied });
  expect(readClipboard(old)?.map(({ id }) => id)).toEqual(["a"]);
});

it("breaks a ring of parents", () => {
  const ring = [node("a", { parentId: "b" }), node("b", { parentId: "a" })];
  const read = readClipboard(clipboardText(ring));
  expect(read?.some((each) => each.parentId === null)).toBe(true);
});
