// @vitest-environment jsdom
import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import { setSettings } from "@/settings/store";
import { FullTerms } from "./FullTerms";

afterEach(cleanup);

it.each(["en", "pt-BR"])(
  "numbers the sections of the %s terms from 1 in reading order",
  (language) => {
    setSettings({ language });
    render(<FullTerms />);
    const headings = screen.getAllByRole("heading").map((heading) => heading.textContent ?? "");
    expect(headings.length).toBeGreaterThan(1);
    headings.forEach((heading, index) =>
      expect(heading).toMatch(new RegExp(`^${index + 1}\\. \\S`)),
    );
  },
);
