// @vitest-environment jsdom
import { act, renderHook, waitFor } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";
import type { StoredSession } from "@/bridge/methods/sessions";
import { fakeNativeSide } from "@/bridge/testing/fakeNativeSide";
import { live } from "@/telemetry/live";
import type { SessionSnapshot } from "@/telemetry/records";
import { useSessionRows } from "./sessionRows";

afterEach(() => act(() => live.setSession(null)));

const stored = (id: string, laps: number) => ({ id, laps }) as StoredSession;

it("keeps the rows shown while a new lap has them asked again", async () => {
  let answer: (rows: StoredSession[]) => void = () => undefined;
  const answers = [
    Promise.resolve([stored("a", 3), stored("empty", 0)]),
    new Promise<StoredSession[]>((resolve) => (answer = resolve)),
  ];
  fakeNativeSide({ list_sessions: () => answers.shift() ?? [] });
  const { result } = renderHook(() => useSessionRows());
  await waitFor(() => expect(result.current.rows?.map((row) => row.id)).toEqual(["a"]));

  act(() => live.setSession({ laps: [{}] } as SessionSnapshot));
  expect(result.current.rows?.map((row) => row.id)).toEqual(["a"]);
  await act(async () => answer([stored("a", 4), stored("b", 1)]));
  await waitFor(() => expect(result.current.rows?.map((row) => row.id)).toEqual(["a", "b"]));
});
