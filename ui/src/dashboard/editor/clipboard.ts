/** The text that copied widgets travel as, in the editor and on the system clipboard. */
import { readNodes } from "../document/parse";
import type { WidgetNode } from "../document/types";

const KIND = "corvane-dashboard-clipboard";
/** What older versions wrote. */
const OLD_KIND = "gt7-dashboard-clipboard";

export function clipboardText(nodes: readonly WidgetNode[]): string {
  return JSON.stringify({ kind: KIND, nodes });
}

/** The nodes of a clipboard text, or null for anything else. */
export function readClipboard(text: string | null): WidgetNode[] | null {
  if (text === null) {
    return null;
  }
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof parsed !== "object" || parsed === null) {
    return null;
  }
  const { kind, nodes } = parsed as { kind?: unknown; nodes?: unknown };
  if ((kind !== KIND && kind !== OLD_KIND) || !Array.isArray(nodes)) {
    return null;
  }
  const read = readNodes(nodes);
  return read.length > 0 ? read : null;
}
