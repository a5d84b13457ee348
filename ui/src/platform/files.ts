/** Saving and opening files: through the shell's dialogs in Corvane, the browser's way elsewhere. */
import { currentBridge, request } from "@/bridge/bridge";
import type { FileToSave } from "@/bridge/methods/files";
import { t } from "@/i18n";
import { toast } from "@/state/toasts";
import { safeFileName } from "./fileName";

const DOWNLOAD_START_MS = 1000;

/** The name that the user chose in the dialog, which need not be the one suggested. */
async function saveThroughShell(file: FileToSave): Promise<string | null> {
  const { saved, location, name } = await request("save_text_file", file);
  if (!saved) {
    return null;
  }
  const written = name || file.defaultName;
  if (location === "files") {
    toast(t("files.savedToFiles", { name: written }), "success");
  }
  return written;
}

function download(name: string, content: BlobPart, type: string): string {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([content], { type }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), DOWNLOAD_START_MS);
  return name;
}

/** Resolves with the name of the file written, or null when the user cancelled. */
export async function saveTextFile(
  defaultName: string,
  content: string,
  filterName = "JSON",
  ext = "json",
): Promise<string | null> {
  const name = safeFileName(defaultName);
  return currentBridge().native
    ? saveThroughShell({ defaultName: name, content, filterName, ext })
    : download(name, content, ext === "json" ? "application/json" : "text/plain");
}

export async function saveBinaryFile(
  defaultName: string,
  base64: string,
  filterName: string,
  ext: string,
): Promise<string | null> {
  const name = safeFileName(defaultName);
  if (currentBridge().native) {
    return saveThroughShell({ defaultName: name, base64, filterName, ext });
  }
  const bytes = Uint8Array.from(atob(base64), (character) => character.charCodeAt(0));
  return download(name, bytes, "application/octet-stream");
}

function chooseInBrowser(ext: string): Promise<string | null> {
  return new Promise((resolve) => {
    const chooser = document.createElement("input");
    chooser.type = "file";
    chooser.accept = `.${ext}`;
    chooser.onchange = () => resolve(chooser.files?.[0]?.text() ?? null);
    chooser.oncancel = () => resolve(null);
    chooser.click();
  });
}

/** The text of the file that the user chose, or null. */
export async function openTextFile(filterName = "JSON", ext = "json"): Promise<string | null> {
  if (!currentBridge().native) {
    return chooseInBrowser(ext);
  }
  const path = await pickOpenPath(filterName, ext);
  return path === null ? null : request("read_text_file", { path });
}

export async function pickOpenPath(filterName: string, ext: string): Promise<string | null> {
  return currentBridge().native ? request("pick_open_path", { filterName, ext }) : null;
}

export async function openRecording(): Promise<string | null> {
  return currentBridge().native ? request("open_recording") : null;
}
