// @vitest-environment jsdom
import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, expect, it } from "vitest";
import { dispatchEvent } from "@/bridge/events";
import { setSettings } from "@/settings/store";
import { followPendingSaves, usePendingSaves } from "@/state/pendingSaves";
import { PersistenceBanner } from "./PersistenceBanner";

afterEach(cleanup);
beforeEach(() => {
  usePendingSaves.setState(usePendingSaves.getInitialState());
  return followPendingSaves();
});

it.each([
  {
    language: "en",
    heldInMemory: false,
    hint: "What is not saved yet waits on disk, and Corvane saves it by itself as soon as it can.",
  },
  {
    language: "en",
    heldInMemory: true,
    hint: "What is not saved yet is held in memory only and would be lost if Corvane closed now.",
  },
  {
    language: "pt-BR",
    heldInMemory: true,
    hint: "O que ainda não foi salvo está só na memória e se perderia se o Corvane fechasse agora.",
  },
] as const)(
  "says where a failed save waits ($language, held in memory: $heldInMemory)",
  ({ language, heldInMemory, hint }) => {
    setSettings({ language });
    render(<PersistenceBanner />);
    act(() =>
      dispatchEvent({
        t: "notice",
        d: {
          kind: "persistence",
          sessionId: "s",
          lapId: "l",
          state: "error",
          pending: 1,
          detail: "database is locked",
          heldInMemory,
        },
      }),
    );
    expect(screen.getByText(hint)).toBeTruthy();
    expect(screen.getByText("database is locked")).toBeTruthy();
  },
);
