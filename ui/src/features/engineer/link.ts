/** The main window's side of the engineer link: sharing, following, messages and screens. */
import { create } from "zustand";
import { request, tryRequest } from "@/bridge/bridge";
import { onEvent } from "@/bridge/events";
import type { MessageKind, RemoteStatus } from "@/bridge/methods/remote";
import { audioOutput } from "@/audio/output";
import { loadDocument } from "@/dashboard/document/loading";
import { flushSaves } from "@/dashboard/document/saving";
import { showDocument, useDocument } from "@/dashboard/document/store";
import { shownMessage } from "@/features/overlay/engineerMessage";
import { t } from "@/i18n";
import { useSettings } from "@/settings/store";
import { notify } from "@/platform/notifications";
import type { NotificationKind } from "@/settings/document";
import { useFollowing } from "@/state/following";
import { setScreen, useNavigation } from "@/state/navigation";
import { toast } from "@/state/toasts";
import { isGameId } from "@/telemetry/games";
import { refreshRemoteStatus, rememberOwnGame, useRemoteRole } from "./role";

export const MAX_MESSAGE_CHARS = 140;

export interface ReceivedMessage {
  id: number;
  text: string;
  kind: MessageKind;
  /** How long the banner shows it. */
  shownMs: number;
  at: number;
}

export const useEngineerMessage = create<{ message: ReceivedMessage | null }>(() => ({
  message: null,
}));

let lastMessageId = 0;

export function dismissMessage(): void {
  useEngineerMessage.setState({ message: null });
}

export function isEngineer(): boolean {
  return useRemoteRole.getState().status.role === "engineer";
}

const cut = (text: string) => Array.from(text).slice(0, MAX_MESSAGE_CHARS).join("");

export function sendDriverState(): void {
  if (useRemoteRole.getState().status.role !== "sharing") {
    return;
  }
  const { game } = useDocument.getState();
  void tryRequest("remote_driver_state", { game, screen: useNavigation.getState().screen });
}

export async function startSharing(): Promise<string> {
  const code = await request("remote_share_start", { name: useSettings.getState().remote.name });
  await refreshRemoteStatus();
  sendDriverState();
  return code;
}

export async function stopSharing(): Promise<void> {
  await request("remote_share_stop");
  await refreshRemoteStatus();
}

/** Answers the driver's name. The own unsaved edits are saved first, to the own file. */
export async function connect(code: string): Promise<string> {
  if (useDocument.getState().dirty) {
    await flushSaves();
  }
  rememberOwnGame(useDocument.getState().game);
  try {
    return await request("remote_connect", { code, name: useSettings.getState().remote.name });
  } catch (error) {
    rememberOwnGame(null);
    throw error;
  }
}

/** Unsaved edits of the driver's dashboards go to the driver first, if the driver can be reached. */
export async function disconnect(): Promise<void> {
  if (useDocument.getState().dirty && useFollowing.getState().driverDocLoaded) {
    // A driver that cannot be reached must not keep the engineer from leaving.
    await flushSaves().catch(() => undefined);
  }
  await request("remote_disconnect");
}

/** Sends nothing when the trimmed text is empty. */
export async function sendMessage(text: string, kind: MessageKind): Promise<boolean> {
  const shown = cut(text.trim());
  if (!shown) {
    return false;
  }
  await request("remote_message", { text: shown, kind });
  return true;
}

export async function sendScreen(screen: number): Promise<void> {
  await request("remote_screen", { screen });
}

async function takeRemoteDocument(game: unknown): Promise<void> {
  const shown = useDocument.getState();
  if (!isGameId(game) || game !== shown.game) {
    return;
  }
  if (shown.dirty) {
    toast(t("remote.docConflict"), "warning");
    return;
  }
  const { doc } = await loadDocument(game);
  showDocument(doc, game);
  const last = Math.max(0, Math.min(3, doc.screens.length - 1));
  if (useNavigation.getState().screen > last) {
    setScreen(last);
  }
  toast(t("remote.docUpdated"), "info");
}

export interface LinkNotice {
  kind: NotificationKind;
  title: string;
  body?: string;
}

/** What a change of the link tells a user who is elsewhere. */
export function linkNotices(before: RemoteStatus, now: RemoteStatus): LinkNotice[] {
  if (before.role === "sharing" && now.role === "sharing") {
    const nameOf = (name: string) => name.trim() || t("notify.someone");
    const had = new Set(before.engineers.map(({ id }) => id));
    const has = new Set(now.engineers.map(({ id }) => id));
    return [
      ...now.engineers
        .filter(({ id }) => !had.has(id))
        .map(({ name }) => ({
          kind: "engineers" as const,
          title: t("notify.joined", { name: nameOf(name) }),
        })),
      ...before.engineers
        .filter(({ id }) => !has.has(id))
        .map(({ name }) => ({
          kind: "engineers" as const,
          title: t("notify.left", { name: nameOf(name) }),
        })),
    ];
  }
  if (
    before.role === "engineer" &&
    now.role === "engineer" &&
    before.state === "connected" &&
    now.state === "reconnecting"
  ) {
    return [
      { kind: "driverLink", title: t("notify.driverLost"), body: t("notify.driverLostBody") },
    ];
  }
  return [];
}

const TONE_GAP_S = 0.16;

/** Three high tones for a box call, two rising ones for anything else. */
function beep(kind: MessageKind): void {
  const context = audioOutput();
  if (!context) {
    return;
  }
  const tones = kind === "box" ? [880, 880, 880] : [660, 990];
  tones.forEach((frequency, index) => {
    const start = context.currentTime + index * TONE_GAP_S;
    const oscillator = context.createOscillator();
    const gain = context.createGain();
    oscillator.type = "sine";
    oscillator.frequency.value = frequency;
    gain.gain.setValueAtTime(0.0001, start);
    gain.gain.exponentialRampToValueAtTime(0.25, start + 0.01);
    gain.gain.exponentialRampToValueAtTime(0.0001, start + 0.12);
    oscillator.connect(gain).connect(context.destination);
    oscillator.start(start);
    oscillator.stop(start + 0.13);
  });
}

/** Main window: messages, screens and the driver's state for the engineers. Returns how to stop. */
export function startRemoteLink(): () => void {
  const stops = [
    onEvent("engineerMessage", (event) => {
      const { text, kind, shownMs } = shownMessage(event);
      lastMessageId += 1;
      useEngineerMessage.setState({
        message: { id: lastMessageId, text, kind, shownMs, at: Date.now() },
      });
      if (useSettings.getState().remote.beep) {
        beep(kind);
      }
      notify("engineerMessage", t("notify.msgTitle"), text);
    }),
    onEvent("engineerScreen", ({ screen }) => {
      if (Number.isInteger(screen) && screen >= 0 && screen <= 3) {
        setScreen(screen);
      }
    }),
    onEvent("remoteDocument", ({ game }) => void takeRemoteDocument(game).catch(() => undefined)),
    useRemoteRole.subscribe(({ status }, before) => {
      if (status.role === "sharing" && before.status.role !== "sharing") {
        sendDriverState();
      }
      if (status !== before.status) {
        linkNotices(before.status, status).forEach(({ kind, title, body }) =>
          notify(kind, title, body),
        );
      }
    }),
    useDocument.subscribe((now, before) => now.game !== before.game && sendDriverState()),
    useNavigation.subscribe((now, before) => now.screen !== before.screen && sendDriverState()),
  ];
  return () => stops.forEach((stop) => stop());
}
