import { expect, test } from "vitest";
import { provenanceInGame } from "@/telemetry/games";
import { channelById } from "@/telemetry/registry";
import { bindingOf } from "../../widgets/binding";
import { WIDGET_TYPES } from "../../widgets/registry";
import { shownProvenance } from "./provenance";

test("a widget worked out in GT7 shows as sent by a game that sends all it reads", () => {
  const sentByF1 = WIDGET_TYPES.map((type) => bindingOf(type)).find(
    (binding) =>
      binding.provenance === "DERIVED" &&
      binding.channels.length > 0 &&
      binding.channels.every((id) => provenanceInGame(channelById(id)!, "f1") === "DIRECT"),
  );
  expect(sentByF1, "a widget that F1 feeds directly").toBeDefined();
  expect(shownProvenance(sentByF1!, "gt7")).toBe("DERIVED");
  expect(shownProvenance(sentByF1!, "f1")).toBe("DIRECT");
});
