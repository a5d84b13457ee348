import type { ReactNode } from "react";
import { classNames } from "@/base/classNames";
import "./KeyValueGrid.css";

export type KeyValue = readonly [label: string, value: ReactNode];

/** Labelled figures, in as many columns as fit. */
export function KeyValueGrid({
  entries,
  className,
}: {
  entries: readonly KeyValue[];
  className?: string;
}) {
  return (
    <dl className={classNames("kv-grid", className)}>
      {entries.map(([label, value]) => (
        <div key={label}>
          <dt>{label}</dt>
          <dd>{value}</dd>
        </div>
      ))}
    </dl>
  );
}
