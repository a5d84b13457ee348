/** The addresses that the overlay server answers on, for the stream, single widgets and a phone. */
import { boundingBox } from "@/dashboard/document/geometry";
import { childrenByParent, inZOrder } from "@/dashboard/document/tree";
import type { DashboardScreen, WidgetNode } from "@/dashboard/document/types";

const PHONE_KEY_LENGTH = 24;
const KEY_CHARACTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

/** The screens a stream may show; the fifth is the game overlay's own. */
export const STREAM_SCREENS = [0, 1, 2, 3, 5];

/** The secret that lets a phone on the home network in. */
export function newPhoneKey(
  fillRandom: (bytes: Uint8Array<ArrayBuffer>) => unknown = (bytes) =>
    crypto.getRandomValues(bytes),
): string {
  const bytes = new Uint8Array(PHONE_KEY_LENGTH);
  fillRandom(bytes);
  return Array.from(bytes, (byte) => KEY_CHARACTERS[byte % KEY_CHARACTERS.length]).join("");
}

/** `screen` -1 follows the screen shown in the app. */
export function streamAddress(port: number, screen: number): string {
  const chosen = screen >= 0 ? `&screen=${screen + 1}` : "";
  return `http://127.0.0.1:${port}/?overlay=1${chosen}`;
}

export function phoneAddress(lanIp: string, port: number, screen: number, key: string): string {
  return `http://${lanIp}:${port}/?overlay=1&phone=1&screen=${Math.max(0, screen) + 1}&key=${key}`;
}

export interface WidgetAddress {
  id: string;
  name: string;
  /** Width × height of the widget with everything inside it. */
  size: string;
  address: string;
}

function descendants(node: WidgetNode, children: Map<string | null, WidgetNode[]>): WidgetNode[] {
  return (children.get(node.id) ?? []).flatMap((child) => [child, ...descendants(child, children)]);
}

/** The visible widgets at the top of a screen; a group counts as one. */
export function widgetAddresses(
  screen: DashboardScreen,
  index: number,
  port: number,
): WidgetAddress[] {
  const children = childrenByParent(screen.nodes);
  return inZOrder(children.get(null) ?? [])
    .filter(({ hidden }) => !hidden)
    .map((node) => {
      const box = boundingBox([node, ...descendants(node, children)]) ?? node;
      return {
        id: node.id,
        name: node.name.trim() || node.type,
        size: `${Math.round(box.width)}×${Math.round(box.height)}`,
        address: `${streamAddress(port, index)}&widget=${encodeURIComponent(node.id)}`,
      };
    });
}

/** One line per widget: its name, a tab and its address. */
export function allWidgetAddresses(widgets: readonly WidgetAddress[]): string {
  return widgets.map(({ name, address }) => `${name}\t${address}`).join("\n");
}
