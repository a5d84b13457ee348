// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { expect, test } from "vitest";
import { useReply } from "./useReply";

test("shows only the answer to the latest request", async () => {
  const answer: Record<string, (data: string) => void> = {};
  const { result, rerender } = renderHook(
    (id: string) => useReply(() => new Promise<string>((resolve) => (answer[id] = resolve)), [id]),
    { initialProps: "a" },
  );
  await act(async () => answer.a!("laps of a"));
  act(() => result.current.reload());
  expect(result.current).toMatchObject({ data: "laps of a", loading: true });

  rerender("b");
  expect(result.current).toMatchObject({ data: undefined, loading: true });
  await act(async () => answer.b!("laps of b"));
  await act(async () => answer.a!("late laps of a"));
  expect(result.current).toMatchObject({ data: "laps of b", loading: false });
});
