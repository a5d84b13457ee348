import type { ComponentProps } from "react";
import { classNames } from "@/base/classNames";
import { Icon, type IconName } from "./Icon";
import { tipAttributes, type TipProps } from "./tip";
import "./Button.css";

export type ButtonVariant = "default" | "primary" | "ghost" | "danger";

interface ButtonProps extends ComponentProps<"button">, TipProps {
  variant?: ButtonVariant;
  icon?: IconName;
}

export function Button({
  variant = "default",
  icon,
  tip,
  motion,
  className,
  children,
  ...rest
}: ButtonProps) {
  return (
    <button
      type="button"
      className={classNames("btn", variant, className)}
      {...tipAttributes(tip, undefined, motion)}
      {...rest}
    >
      {icon && <Icon name={icon} size={15} />}
      {children}
    </button>
  );
}
