/**
 * Saved copies of a game's whole dashboard document, kept by the native side beside it. A failed
 * save is logged and otherwise silent: a version is a safety net, never in the way of editing.
 */
import { request } from "@/bridge/bridge";
import { log } from "@/bridge/log";
import type { VersionInfo } from "@/bridge/methods/documents";
import { currentLanguage, t } from "@/i18n";
import { parseDocument } from "../../document/parse";
import { resizeCanvas } from "../../document/screens";
import { useDocument } from "../../document/store";
import { defaultDocument, defaultScreenNames, fillOverlayScreens } from "../../document/templates";
import type { DashboardDocument } from "../../document/types";
import { editDocument } from "../editing";

export type { VersionInfo };

export async function saveVersion(
  label: string,
  doc: DashboardDocument | null = useDocument.getState().doc,
): Promise<VersionInfo | null> {
  if (!doc) {
    return null;
  }
  const { game } = useDocument.getState();
  try {
    return await request("version_save", { label, json: JSON.stringify(doc), game });
  } catch (error) {
    log("warn", `could not save a dashboard version: ${String(error)}`);
    return null;
  }
}

export async function listVersions(): Promise<VersionInfo[]> {
  const { game } = useDocument.getState();
  return request("version_list", { game }).catch(() => []);
}

export async function loadVersion(id: string): Promise<string | null> {
  const { game } = useDocument.getState();
  return request("version_load", { id, game }).catch(() => null);
}

export async function deleteVersion(id: string): Promise<void> {
  const { game } = useDocument.getState();
  await request("version_delete", { id, game }).catch(() => undefined);
}

/**
 * Puts a stored version in place of the document, as one undo step. False when its text is not a
 * document; null, with nothing done, when the game changed while it was loading.
 */
export async function restoreVersion(id: string): Promise<boolean | null> {
  const { game } = useDocument.getState();
  const text = await loadVersion(id);
  if (useDocument.getState().game !== game) {
    return null;
  }
  const parsed = text === null ? null : parseDocument(text, defaultScreenNames(currentLanguage()));
  if (!parsed?.ok) {
    return false;
  }
  const restored = fillOverlayScreens(parsed.value, currentLanguage(), game);
  editDocument("restore", () => ({ ...restored, updatedAt: Date.now() }));
  return true;
}

/**
 * Replaces the document with the game's default one, on the current canvas and with the current
 * theme. The document is first kept as a version, unless the store refuses it, as the followed
 * driver's app does; true once the document is replaced.
 */
export async function startOver(): Promise<boolean> {
  const { doc, game } = useDocument.getState();
  if (!doc) {
    return false;
  }
  await saveVersion(t("version.auto.reset"), doc);
  if (useDocument.getState().game !== game) {
    return false;
  }
  editDocument("reset dashboard", (current) => {
    const fresh = defaultDocument(currentLanguage(), game);
    const resized = resizeCanvas(fresh, current.canvas);
    return { ...resized, theme: current.theme, updatedAt: Date.now() };
  });
  return true;
}
