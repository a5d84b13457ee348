// @vitest-environment jsdom
import { cleanup, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { afterEach, expect, test } from "vitest";
import { setSettings } from "@/settings/store";
import { NumberInput } from "./NumberInput";

afterEach(() => {
  cleanup();
  setSettings({ language: "en" });
});

const FRACTION = { min: 0, max: 1, step: 0.05 };

async function typeInto(props: object, from: number, keys: string) {
  const reported: (number | null)[] = [];
  function Example() {
    const [value, setValue] = useState<number | null>(from);
    return (
      <NumberInput
        {...props}
        value={value}
        onChange={(next: number | null) => (reported.push(next), setValue(next))}
      />
    );
  }
  render(<Example />);
  const user = userEvent.setup();
  await user.tab();
  await user.keyboard(keys);
  return { reported, shown: screen.getByRole<HTMLInputElement>("textbox").value };
}

test.each<[props: object, from: number, keys: string, reported: (number | null)[], shown: string]>([
  [FRACTION, 0.3, "1,5{Enter}", [1], "1"],
  [FRACTION, 0.3, "0,25", [], "0,25"],
  [FRACTION, 1, "{ArrowUp}", [], "1"],
  [FRACTION, 0.3, "{Shift>}{ArrowDown}", [0], "0"],
  [FRACTION, 0.1, "{ArrowUp}{ArrowUp}", [0.15, 0.2], "0.2"],
  [{ commitOnBlur: true }, 1, "{ArrowUp}{ArrowUp}{Tab}", [3], "3"],
  [{}, 7, "{Backspace}{Tab}", [], "7"],
  [{}, 7, "1e999{Tab}", [], "7"],
  [{}, 1 / 3, "{Tab}", [], "0.3333"],
  [{ allowEmpty: true }, 7, "{Backspace}{Tab}", [null], ""],
  [{ integer: true }, 0, "365.5{Enter}", [366], "366"],
])("%j at %d, keys %s", async (props, from, keys, reported, shown) => {
  expect(await typeInto(props, from, keys)).toEqual({ reported, shown });
});

// Beside "65,1 L" a field must not read "3.1", nor turn the "3,1" typed into it into "3.1".
test.each<[props: object, from: number, keys: string, reported: number[], shown: string]>([
  [{}, 3.1, "{Tab}", [], "3,1"],
  [{}, 65, "{Backspace}{Backspace}3,1{Enter}", [3.1], "3,1"],
  [{}, 65, "{Backspace}{Backspace}3.1{Enter}", [3.1], "3,1"],
  [{ step: 0.1 }, 1.5, "{ArrowUp}", [1.6], "1,6"],
  [{ step: 0.1, commitOnBlur: true }, 1.5, "{ArrowUp}", [], "1,6"],
  [{}, 1 / 3, "{Tab}", [], "0,3333"],
])("in Portuguese, %j at %d, keys %s", async (props, from, keys, reported, shown) => {
  setSettings({ language: "pt-BR" });
  expect(await typeInto(props, from, keys)).toEqual({ reported, shown });
});
