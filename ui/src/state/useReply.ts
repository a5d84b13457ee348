import { useCallback, useEffect, useEffectEvent, useState, type DependencyList } from "react";
import { errorText } from "@/base/errors";

export interface Loading<Data> {
  /** The latest answer; it stays while a reload is under way and goes when `inputs` change. */
  data: Data | undefined;
  error: string | undefined;
  loading: boolean;
  reload(): void;
}

interface Outcome<Data> {
  inputs: DependencyList;
  attempt: number;
  data?: Data;
  error?: string;
}

const sameInputs = (a: DependencyList, b: DependencyList) =>
  a.every((input, index) => Object.is(input, b[index]));

/**
 * Runs `load` on mount and whenever `inputs` change, and again when `revision` does. An answer
 * that a newer request has overtaken is dropped.
 */
export function useReply<Data>(
  load: () => Promise<Data>,
  inputs: DependencyList = [],
  revision?: unknown,
): Loading<Data> {
  const [attempt, setAttempt] = useState(0);
  const [outcome, setOutcome] = useState<Outcome<Data>>();
  const loadLatest = useEffectEvent(load);

  useEffect(() => {
    let wanted = true;
    loadLatest().then(
      (data) => wanted && setOutcome({ inputs, attempt, data }),
      (error) => wanted && setOutcome({ inputs, attempt, error: errorText(error) }),
    );
    return () => {
      wanted = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the caller names the inputs
  }, [...inputs, attempt, revision]);

  const reload = useCallback(() => setAttempt((count) => count + 1), []);
  const current = outcome && sameInputs(outcome.inputs, inputs) ? outcome : undefined;
  const loading = current?.attempt !== attempt;
  return { data: current?.data, error: loading ? undefined : current?.error, loading, reload };
}
