import type { ReactNode } from "react";
import { classNames } from "@/base/classNames";
import { Icon, type IconName } from "./Icon";
import "./Banner.css";

const ICONS = {
  info: "Info",
  ok: "CircleCheck",
  warn: "TriangleAlert",
  err: "TriangleAlert",
} satisfies Record<string, IconName>;

interface BannerProps {
  tone?: keyof typeof ICONS;
  title?: string;
  children?: ReactNode;
  /** A button at the right end, such as "Try again". */
  action?: ReactNode;
  className?: string;
}

/** A message that stays for as long as it is true; a passing one is a toast. */
export function Banner({ tone = "warn", title, children, action, className }: BannerProps) {
  return (
    <div
      className={classNames("banner", `tone-${tone}`, className)}
      role={tone === "warn" || tone === "err" ? "alert" : "status"}
    >
      <Icon name={ICONS[tone]} />
      <div className="banner-text">
        {title && <strong>{title}</strong>}
        {children && <div>{children}</div>}
      </div>
      {action}
    </div>
  );
}
