import { classNames } from "@/base/classNames";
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

export function Icon({ name, size = 16, strokeWidth = 1.75, className }: IconProps) {
  const Drawing = Object.hasOwn(icons, name) ? icons[name as IconName] : icons.Box;
  return (
    <Drawing
      size={size}
      strokeWidth={strokeWidth}
      className={classNames("icon", className)}
      aria-hidden
    />
  );
}
