// @vitest-environment jsdom
import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import type { VersionInfo } from "@/bridge/methods/documents";
import { showDocument } from "../../document/store";
import { documentOf } from "../../testing/documents";
import { VersionsDialog } from "./VersionsDialog";

afterEach(cleanup);

const version = (label: string): VersionInfo => ({ id: label, at: 0, label, bytes: 0 });

it("keeps the list of the game now shown when the previous game's list answers late", async () => {
  let answerGt7: (versions: VersionInfo[]) => void = () => undefined;
  fakeNativeSide({
    version_list: ({ game }) =>
      game === "gt7"
        ? new Promise<VersionInfo[]>((resolve) => (answerGt7 = resolve))
        : [version("an F1 version")],
  });
  showDocument(documentOf(), "gt7");
  render(<VersionsDialog onClose={() => undefined} />);
  await act(async () => showDocument(documentOf(), "f1"));
  await act(async () => answerGt7([version("a GT7 version")]));
  expect(screen.getByText("an F1 version")).toBeTruthy();
  expect(screen.queryByText("a GT7 version")).toBeNull();
});
