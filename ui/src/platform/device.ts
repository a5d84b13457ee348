/** What the page runs on. */
import { useSyncExternalStore } from "react";

const NATIVE_PLATFORMS = ["macos", "windows", "linux", "ios", "android"] as const;

export type Platform = (typeof NATIVE_PLATFORMS)[number] | "web";

const APPLE_KEYS: Record<string, string> = { Mod: "⌘", Shift: "⇧", Alt: "⌥", Enter: "↵" };

let platform: Platform = "web";

/** Settled during start-up, before any page is shown. */
export function currentPlatform(): Platform {
  return platform;
}

export function setPlatform(name: string | null | undefined): void {
  platform = NATIVE_PLATFORMS.find((known) => known === name) ?? "web";
}

/** The desktop build, or a browser on a Linux desktop talking to it. */
export function isLinuxDesktop(): boolean {
  return (
    platform === "linux" || (platform === "web" && /Linux(?!.*Android)/.test(navigator.userAgent))
  );
}

export function isPhone(): boolean {
  return platform === "ios" || platform === "android";
}

const coarsePointer = () => globalThis.matchMedia?.("(pointer: coarse)");

export function isTouch(): boolean {
  return coarsePointer()?.matches ?? false;
}

export function onTouchChange(changed: () => void): () => void {
  const query = coarsePointer();
  query?.addEventListener("change", changed);
  return () => query?.removeEventListener("change", changed);
}

export function useIsTouch(): boolean {
  return useSyncExternalStore(onTouchChange, isTouch);
}

export function hasKeyboardAndMouse(): boolean {
  return !isPhone() && !isTouch();
}

export function hasAppleKeyboard(): boolean {
  if (platform === "web") {
    return /mac|iphone|ipad/i.test(`${navigator.platform} ${navigator.userAgent}`);
  }
  return platform === "macos" || platform === "ios";
}

/** "Mod+Shift+Z" as this keyboard has it: "Ctrl+Shift+Z" or "⌘⇧Z". */
export function shortcutLabel(shortcut: string): string {
  const keys = shortcut.split("+");
  return hasAppleKeyboard()
    ? keys.map((key) => APPLE_KEYS[key] ?? key).join("")
    : keys.map((key) => (key === "Mod" ? "Ctrl" : key)).join("+");
}
