// @vitest-environment jsdom
import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { expect, test } from "vitest";
import { NumberInput } from "./NumberInput";

const FRACTION = { min: 0, max: 1, step: 0.05 };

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
])("%j at %d, keys %s", async (props, from, keys, expected, shown) => {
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
  expect(reported).toEqual(expected);
  expect(screen.getByRole<HTMLInputElement>("textbox").value).toBe(shown);
});
