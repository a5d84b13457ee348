import { create } from "zustand";
import { log } from "@/bridge/log";
import { newId } from "@/base/ids";
import { nativeErrorText } from "@/i18n/nativeErrors";
import { createIncident, type Incident } from "@/platform/incident";
import { useNavigation } from "./navigation";

export type ToastTone = "info" | "success" | "warning" | "error";

export interface ToastAction {
  label: string;
  run(): void;
}

export interface Toast {
  id: string;
  text: string;
  tone: ToastTone;
  action?: ToastAction;
  /** Every error has one. */
  incident?: Incident;
}

const MAX_TOASTS = 5;
const TIME_TO_READ_MS = 3500;
const TIME_TO_ACT_MS = 12_000;

/** Oldest first. */
export const useToasts = create<{ toasts: readonly Toast[] }>(() => ({ toasts: [] }));

/** A text that is already showing is not repeated. */
export function toast(text: string, tone: ToastTone = "info", action?: ToastAction): void {
  const { toasts } = useToasts.getState();
  if (toasts.some((shown) => shown.text === text)) {
    return;
  }
  const id = newId();
  const incident =
    tone === "error" ? createIncident(text, useNavigation.getState().page) : undefined;
  if (incident) {
    log("error", `[${incident.id}] ${incident.where}: ${incident.message}`);
  }
  useToasts.setState({
    toasts: [...toasts, { id, text, tone, action, incident }].slice(-MAX_TOASTS),
  });
  setTimeout(() => dismissToast(id), action || incident ? TIME_TO_ACT_MS : TIME_TO_READ_MS);
}

/** Tells the user why something they asked for failed: `action().catch(toastError)`. */
export function toastError(error: unknown): void {
  toast(nativeErrorText(error), "error");
}

export function dismissToast(id: string): void {
  useToasts.setState(({ toasts }) => ({ toasts: toasts.filter((shown) => shown.id !== id) }));
}
