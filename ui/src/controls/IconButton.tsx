import type { ComponentProps } from "react";
import { classNames } from "@/base/classNames";
import { Icon, type IconName } from "./Icon";
import { tipAttributes } from "./tip";
import "./IconButton.css";

interface IconButtonProps extends Omit<ComponentProps<"button">, "children"> {
  icon: IconName;
  /** Both the tooltip and the accessible name. */
  label: string;
  /** Only for a button that stays pressed. */
  active?: boolean;
  size?: number;
}

export function IconButton({ icon, label, active, size, className, ...rest }: IconButtonProps) {
  return (
    <button
      type="button"
      className={classNames("icon-btn", active && "active", className)}
      aria-label={label}
      aria-pressed={active}
      {...tipAttributes(label)}
      {...rest}
    >
      <Icon name={icon} size={size} />
    </button>
  );
}
