import { errorText } from "@/base/errors";
import type { LinkError } from "@/bridge/native.generated";
import type { Tone } from "@/controls";
import type { TextKey, Translate } from "@/i18n";
import { nativeErrorText } from "@/i18n/nativeErrors";

const ERROR_KEYS: Record<LinkError, TextKey> = {
  badCode: "remote.error.badCode",
  full: "remote.error.full",
  version: "remote.error.version",
  timeout: "remote.error.unreachable",
  unreachable: "remote.error.unreachable",
  sharingStopped: "remote.error.sharingStopped",
  gaveUp: "remote.error.gaveUp",
  busy: "remote.error.busy",
  notWhileFollowing: "remote.error.notWhileFollowing",
  cancelled: "remote.error.cancelled",
};

/** What a failed link action tells the user; a text the link does not name is the native side's. */
export function linkErrorText(error: unknown, t: Translate): string {
  const text = typeof error === "string" ? error : errorText(error);
  if (text.startsWith("unreachable")) {
    return t("remote.error.unreachable");
  }
  const key = Object.hasOwn(ERROR_KEYS, text) ? ERROR_KEYS[text as LinkError] : undefined;
  return key ? t(key) : nativeErrorText(text);
}

export interface PathBadge {
  label: TextKey;
  tone: Tone;
  tip?: TextKey;
}

/** How a connection's path is shown; nothing while there is no path. */
export function pathBadge(path: string | null | undefined): PathBadge | null {
  if (!path) {
    return null;
  }
  if (path === "direct") {
    return { label: "remote.path.direct", tone: "ok", tip: "remote.path.directHelp" };
  }
  if (path === "relay") {
    return { label: "remote.path.relay", tone: "info", tip: "remote.path.relayHelp" };
  }
  return { label: "remote.path.connecting", tone: "neutral" };
}
