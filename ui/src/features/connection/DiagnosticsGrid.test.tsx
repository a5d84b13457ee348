// @vitest-environment jsdom
import { render } from "@testing-library/react";
import { expect, test } from "vitest";
import { setSettings } from "@/settings/store";
import { live } from "@/telemetry/live";
import { engineStatus } from "@/telemetry/testing/status";
import { DiagnosticsGrid } from "./DiagnosticsGrid";

test.each([
  ["en", ["1,234", "1.5 s", "12.3 %", "7 sent, last 820 ms"]],
  ["pt-BR", ["1.234", "1,5 s", "12,3 %", "7 enviados, último: 820 ms"]],
])("the diagnostics read in %s as its drivers write numbers", (language, values) => {
  setSettings({ language });
  live.setStatus(
    engineStatus({
      source: "live",
      state: "CONNECTED",
      packetsReceived: 1234,
      lastPacketAgeMs: 1500,
      packetLossPct: 12.34,
      heartbeatsSent: 7,
      heartbeatAgeMs: 820,
    }),
  );
  const { container } = render(<DiagnosticsGrid />);
  const shown = [...container.querySelectorAll("dd")].map((value) => value.textContent);
  expect(shown).toEqual(expect.arrayContaining(values));
});

test("a game's diagnostics count the datagrams that could not be read", () => {
  setSettings({ language: "pt-BR" });
  live.setStatus(
    engineStatus({ source: "live", state: "WAITING_FOR_GAME", game: "forza", unknownSizes: 1526 }),
  );
  const { getByText } = render(<DiagnosticsGrid />);
  expect(getByText("Não lidos (outro formato)").nextElementSibling?.textContent).toBe("1.526");
});
