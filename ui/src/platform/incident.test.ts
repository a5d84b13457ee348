import { expect, test, vi } from "vitest";
import { createIncident } from "./incident";

test("an incident is named by a UUID, or by a home-made id on plain http", () => {
  expect(createIncident(new TypeError("boom"), "sessions page")).toMatchObject({
    id: expect.stringMatching(/^cv-[0-9a-f]{8}-[0-9a-f-]{27}$/),
    message: "TypeError: boom",
    where: "sessions page",
  });
  vi.stubGlobal("crypto", {});
  expect(createIncident("x", "here").id).toMatch(/^id-[0-9a-z]+$/);
});

test("the message is one line of at most 600 characters", () => {
  const { message } = createIncident(`${"a\n".repeat(350)}`, "settings");
  expect([message.length, message.includes("\n")]).toEqual([600, false]);
});
