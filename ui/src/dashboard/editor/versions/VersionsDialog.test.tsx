// @vitest-environment jsdom
import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, expect, it, onTestFinished } from "vitest";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import type { VersionInfo } from "@/bridge/methods/documents";
import { useFollowing } from "@/state/following";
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

it("lets a follower restore and start over, but not save or delete", async () => {
  fakeNativeSide({ version_list: () => [version("the driver's version")] });
  useFollowing.setState({ following: true });
  onTestFinished(() => useFollowing.setState(useFollowing.getInitialState()));
  showDocument(documentOf(), "gt7");
  render(<VersionsDialog onClose={() => undefined} />);
  await screen.findByText("the driver's version");
  expect(screen.getByText("Restore")).toBeTruthy();
  expect(screen.getByText("Start over from the default dashboard")).toBeTruthy();
  expect(screen.queryByText("Save version now")).toBeNull();
  expect(screen.queryByLabelText("Delete")).toBeNull();
});
