import { describe, expect, it } from "vitest";
import { importCircle } from "./sharedScripts";

describe("importCircle", () => {
  it.each([
    {
      imports: { entry: [], app: ["core", "platform"], platform: ["core"], core: [] },
      circle: null,
    },
    {
      imports: { app: ["platform"], platform: ["core"], core: ["online"], online: ["platform"] },
      circle: ["platform", "core", "online", "platform"],
    },
    { imports: { app: ["core"], core: ["core"] }, circle: ["core", "core"] },
  ])("finds $circle", ({ imports, circle }) => {
    expect(importCircle(new Map(Object.entries(imports)))).toEqual(circle);
  });
});
