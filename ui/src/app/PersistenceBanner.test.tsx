// @vitest-environment jsdom
import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, expect, it } from "vitest";
import { sayLapSave } from "@/bridge/testing/notices";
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
    reason: "database is locked",
  },
  {
    language: "en",
    heldInMemory: true,
    hint: "What is not saved yet is held in memory only and would be lost if Corvane closed now.",
    reason: "database is locked",
  },
  {
    language: "pt-BR",
    heldInMemory: true,
    hint: "O que ainda não foi salvo está só na memória e se perderia se o Corvane fechasse agora.",
    reason: "o banco de dados está em uso por outro programa",
  },
] as const)(
  "says where a failed save waits ($language, held in memory: $heldInMemory)",
  ({ language, heldInMemory, hint, reason }) => {
    setSettings({ language });
    render(<PersistenceBanner />);
    act(() => sayLapSave("l", "error", { detail: "database is locked", heldInMemory }));
    expect(screen.getByText(hint)).toBeTruthy();
    expect(screen.getByText(reason)).toBeTruthy();
  },
);
