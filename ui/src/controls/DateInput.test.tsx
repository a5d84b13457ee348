// @vitest-environment jsdom
import { cleanup, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { afterEach, expect, test } from "vitest";
import type { Language } from "@/i18n";
import { setSettings } from "@/settings/store";
import { DateInput } from "./DateInput";

afterEach(() => {
  cleanup();
  setSettings({ language: "en" });
});

const BOUNDED = { min: "2026-01-01", max: "2026-12-31" };

test.each<[Language, props: object, from: string, keys: string, reported: string[], shown: string]>(
  [
    ["pt-BR", {}, "2026-12-30", "{Tab}", [], "30/12/2026"],
    ["en", {}, "2026-12-30", "{Tab}", [], "12/30/2026"],
    ["pt-BR", {}, "", "5/3/2026{Enter}", ["2026-03-05"], "05/03/2026"],
    ["en", {}, "", "5/3/2026{Enter}", ["2026-05-03"], "05/03/2026"],
    ["pt-BR", {}, "", "31.12.2025{Tab}", ["2025-12-31"], "31/12/2025"],
    ["pt-BR", {}, "2026-12-30", "{Control>}a{/Control}{Backspace}{Tab}", [""], ""],
    ["pt-BR", {}, "2026-12-30", "{Control>}a{/Control}31/02/2026{Tab}", [], "30/12/2026"],
    ["pt-BR", {}, "2026-12-30", "{Control>}a{/Control}30/12/26{Tab}", [], "30/12/2026"],
    ["pt-BR", BOUNDED, "2026-06-01", "{Control>}a{/Control}01/01/2027{Tab}", [], "01/06/2026"],
    [
      "pt-BR",
      BOUNDED,
      "2026-06-01",
      "{Control>}a{/Control}31/12/2026{Tab}",
      ["2026-12-31"],
      "31/12/2026",
    ],
  ],
)("in %s, %j from %j, keys %s", async (language, props, from, keys, reported, shown) => {
  setSettings({ language });
  const changes: string[] = [];
  function Example() {
    const [value, setValue] = useState(from);
    return (
      <DateInput
        {...props}
        label="From"
        value={value}
        onChange={(next) => (changes.push(next), setValue(next))}
      />
    );
  }
  render(<Example />);
  const user = userEvent.setup();
  await user.tab();
  await user.keyboard(keys);
  expect(changes).toEqual(reported);
  expect(screen.getByRole<HTMLInputElement>("textbox").value).toBe(shown);
});
