import { act } from "@testing-library/react";
import { onTestFinished } from "vitest";
import { currentBridge, setBridge } from "../bridge";
import type { Method, Methods, Reply } from "../methods";
import type { Command } from "../methods/engine";

type Answers = {
  [M in Method]?: (...params: Parameters<Methods[M]>) => Reply<M> | Promise<Reply<M>>;
};

/**
 * Stands for the native side until the test ends. A method without an answer replies null; an
 * answer that throws rejects the request. Push events with `dispatchEvent`.
 */
export function fakeNativeSide(answers: Answers = {}) {
  const calls: { method: string; params: object }[] = [];
  const before = currentBridge();
  onTestFinished(() => setBridge(before));
  setBridge({
    kind: "nativeShell",
    native: true,
    async call(method, params = {}) {
      calls.push({ method, params });
      return answers[method as Method]?.(params as never) ?? null;
    },
  });

  /** The parameters of every request of a method so far. */
  function sent<M extends Method>(method: M) {
    const made = calls.filter((call) => call.method === method);
    return made.map(({ params }) => params as Parameters<Methods[M]>[0]);
  }
  const commands = (): Command[] => sent("engine_command").map(({ cmd }) => cmd);
  return { calls, sent, commands };
}

/**
 * Lets the answers given so far arrive, and what the page does with them happen, inside `act`: for
 * a test that looks at what an answer leaves behind, or that nothing came of it.
 */
export async function answersArrived(): Promise<void> {
  await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
}
