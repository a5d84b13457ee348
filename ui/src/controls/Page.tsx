/** The scaffolding of a page. */
import type { ComponentProps, ReactNode } from "react";
import { classNames } from "@/base/classNames";
import { Icon, type IconName } from "./Icon";
import "./Page.css";

interface PageProps extends Omit<ComponentProps<"div">, "title"> {
  title: string;
  /** Controls at the right of the title. */
  actions?: ReactNode;
}

/** Scrolls by itself and sets its children one under the other. */
export function Page({ title, actions, className, children, ...rest }: PageProps) {
  return (
    <div className={classNames("page", className)} {...rest}>
      <header className="page-head">
        <h1>{title}</h1>
        {actions && <div className="row">{actions}</div>}
      </header>
      {children}
    </div>
  );
}

export function Card({ className, ...rest }: ComponentProps<"section">) {
  return <section className={classNames("card", className)} {...rest} />;
}

/** A quiet explanation. */
export function Hint({ className, ...rest }: ComponentProps<"p">) {
  return <p className={classNames("hint", className)} {...rest} />;
}

interface EmptyStateProps {
  icon: IconName;
  text: string;
  /** The buttons that would fill the emptiness. */
  children?: ReactNode;
}

export function EmptyState({ icon, text, children }: EmptyStateProps) {
  return (
    <div className="empty-state">
      <Icon name={icon} size={32} strokeWidth={1.4} />
      <p>{text}</p>
      {children && <div className="row">{children}</div>}
    </div>
  );
}
