import { createElement, type ReactNode } from "react";
import { classNames } from "@/base/classNames";
import { iconOutline } from "./iconOutline";
import * as icons from "./icons";
import "./Icon.css";

export type IconName = keyof typeof icons;

interface IconProps {
  /** A name from a document may be unknown; it draws a box. */
  name: IconName | (string & {});
  size?: number | string;
  strokeWidth?: number;
  className?: string;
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

export function Icon({ name, size = 16, strokeWidth = 1.75, className }: IconProps) {
  const known: IconName = Object.hasOwn(icons, name) ? (name as IconName) : "Box";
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
