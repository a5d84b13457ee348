// @vitest-environment jsdom
import { act, render } from "@testing-library/react";
import { Suspense, type ComponentType } from "react";
import { expect, test } from "vitest";
import { PageBoundary } from "./PageBoundary";
import { onDemand } from "./pageViews";

const opened = (View: ComponentType) =>
  render(
    <PageBoundary page="analysis">
      <Suspense fallback="loading">
        <View />
      </Suspense>
    </PageBoundary>,
    { onCaughtError: () => undefined },
  );

test("a page whose script has loaded opens in the commit that asks for it, never on its fallback", async () => {
  let loads = 0;
  const View = onDemand(async () => {
    loads += 1;
    return { AnalysisPage: () => "the page" };
  }, "AnalysisPage");
  await View.preload?.();

  opened(View);
  expect(document.body.textContent).toBe("the page");
  expect(loads).toBe(1);
});

test("a page whose preload failed loads its script when it opens", async () => {
  let failing = true;
  const View = onDemand(async () => {
    if (failing) {
      throw new TypeError("no script");
    }
    return { AnalysisPage: () => "the page" };
  }, "AnalysisPage");
  await expect(View.preload?.()).rejects.toThrow("no script");

  failing = false;
  await act(async () => {
    opened(View);
  });
  expect(document.body.textContent).toBe("the page");
});
