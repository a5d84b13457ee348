// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import type { GameId } from "@/telemetry/games";
import { showDocument } from "../../document/store";
import { documentOf } from "../../testing/documents";
import { WidgetLibrary } from "./WidgetLibrary";

afterEach(cleanup);

it.each<[GameId, boolean, boolean]>([
  ["gt7", true, false],
  ["f1", false, true],
])(
  "searching what only GT7's list of missing values holds, in %s: listed %s, no match said %s",
  (game, listed, noMatch) => {
    showDocument(documentOf(), game);
    render(<WidgetLibrary />);
    fireEvent.change(screen.getByRole("searchbox"), { target: { value: "official" } });
    expect(screen.queryByText("Official track name") !== null).toBe(listed);
    expect(screen.queryByText("No widgets match your search.") !== null).toBe(noMatch);
  },
);
