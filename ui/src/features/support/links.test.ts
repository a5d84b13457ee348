import { expect, test } from "vitest";
import { createIncident } from "@/platform/incident";
import { gameById } from "@/telemetry/games";
import { isSupportLink, problemReportUrl } from "./links";

test("a problem report keeps the error out of what the server sees", () => {
  const incident = createIncident(`first\nsecond ${"x".repeat(700)}`, "sessions");
  const url = new URL(
    problemReportUrl("https://site.example", {
      language: "pt-BR",
      game: gameById("fh"),
      version: "1.2.3",
      platform: "linux",
      screen: "sessions",
      incident,
    }),
  );
  expect(url.pathname + url.search).toBe(
    "/pt/reportar-bug?source=app&game=other&gameName=Forza+Horizon+4+%2F+5+%2F+6&version=1.2.3&platform=linux&screen=sessions",
  );
  const fragment = new URLSearchParams(url.hash.slice(1));
  expect([...fragment.keys()]).toEqual(["errorId", "message", "where", "occurredAt"]);
  expect(fragment.get("message")).toBe("first second ".padEnd(600, "x"));
});

test("only a plain https invitation is a support link", () => {
  const links = [
    "https://wa.me/1",
    "",
    "http://wa.me/1",
    "https://me@wa.me/1",
    "https://wa.me.example/1",
  ];
  expect(links.filter(isSupportLink)).toEqual(["https://wa.me/1"]);
});
