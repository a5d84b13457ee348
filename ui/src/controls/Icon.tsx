import { createElement, type CSSProperties, type ReactNode } from "react";
import { classNames } from "@/base/classNames";
import { iconDocument, iconOutline } from "./iconOutline";
import * as icons from "./icons";
import "./Icon.css";

export type IconName = keyof typeof icons;

interface IconProps {
  /** A name from a document may be unknown; it draws a box. */
  name: IconName | (string & {});
  size?: number | string;
  strokeWidth?: number;
  className?: string;
  /**
   * Painted in the text's colour through a mask of the drawing: a plain box, far cheaper to style
   * and lay out than the drawing's own elements when a list shows a new page of rows, but drawn
   * again from the image each time it is painted, so not for what is painted every frame.
   */
  masked?: boolean;
}

// Lists draw the same few icons on every row: each drawing is made once, as one path where it can.
const drawings = new Map<string, ReactNode>();

function drawing(name: IconName): ReactNode {
  let drawn = drawings.get(name);
  if (drawn === undefined) {
    const { d, apart } = iconOutline(icons[name].node);
    drawn = (
      <>
        {d && <path d={d} />}
        {apart.map(([tag, attributes], index) => createElement(tag, { ...attributes, key: index }))}
      </>
    );
    drawings.set(name, drawn);
  }
  return drawn;
}

const DEFAULT_SIZE = 16;
const masks = new Map<string, string>();
let maskRules: CSSStyleSheet | null = null;

/** The class that masks a box with the drawing, its rules made the first time it is asked for. */
function maskOf(name: IconName, strokeWidth: number): string {
  const drawn = `${name} ${strokeWidth}`;
  let mask = masks.get(drawn);
  if (mask === undefined) {
    mask = `icon-mask-${masks.size}`;
    masks.set(drawn, mask);
    if (!maskRules) {
      const element = document.createElement("style");
      document.head.append(element);
      maskRules = element.sheet;
    }
    const image = (crisp: boolean) =>
      `url("data:image/svg+xml,${encodeURIComponent(iconDocument(icons[name].node, strokeWidth, crisp))}")`;
    for (const rule of [
      `.${mask} { mask-image: ${image(false)}; }`,
      `.no-aa .${mask} { mask-image: ${image(true)}; }`,
    ]) {
      maskRules?.insertRule(rule, maskRules.cssRules.length);
    }
  }
  return mask;
}

export function Icon({
  name,
  size = DEFAULT_SIZE,
  strokeWidth = 1.75,
  className,
  masked,
}: IconProps) {
  const known: IconName = Object.hasOwn(icons, name) ? (name as IconName) : "Box";
  if (masked) {
    // A style of its own would keep the webview from sharing one style between the rows' icons.
    const sized =
      size === DEFAULT_SIZE
        ? undefined
        : ({ "--icon-size": typeof size === "number" ? `${size}px` : size } as CSSProperties);
    return (
      <span
        className={classNames("icon", "icon-masked", maskOf(known, strokeWidth), className)}
        style={sized}
        aria-hidden
      />
    );
  }
  return (
    <svg
      xmlns="http://www.w3.org/2000/svg"
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={strokeWidth}
      strokeLinecap="round"
      strokeLinejoin="round"
      className={classNames("icon", className)}
      aria-hidden
    >
      {drawing(known)}
    </svg>
  );
}
