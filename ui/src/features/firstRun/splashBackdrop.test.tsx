// @vitest-environment jsdom
import { render } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { paintSplashBackdrop } from "./splashBackdrop";
import { SplashScreen } from "./SplashScreen";

describe("the splash backdrop", () => {
  it("gives way to the splash at the first render, leaving no second cover over the window", () => {
    const root = document.body.appendChild(document.createElement("div"));
    root.append(document.createElement("p"));
    paintSplashBackdrop(root);
    expect(root.children).toHaveLength(1);
    expect(root.firstElementChild).toHaveProperty("className", "splash");

    render(<SplashScreen ready={false} />, { container: root });
    const covers = root.querySelectorAll(".splash");
    expect(covers).toHaveLength(1);
    expect(covers[0]?.getAttribute("role")).toBe("img");
  });
});
