import { memo, useEffect } from "react";
import { log } from "@/bridge/log";
import { ErrorBoundary } from "@/controls";
import { useT } from "@/i18n";
import type { WidgetNode } from "../document/types";
import { widgetType } from "../widgets/registry";
import type { RenderContext } from "./context";
import { WidgetFrame } from "./WidgetFrame";

interface WidgetHostProps {
  node: WidgetNode;
  width: number;
  height: number;
  context: RenderContext;
}

/** A newer Corvane may have written the node, so it is kept and shown for what it is. */
function UnknownWidget({ node: { type, id } }: { node: WidgetNode }) {
  const t = useT();
  useEffect(
    () => log("warn", `layout: unknown widget type "${type}" (node ${id}) shown as placeholder`),
    [type, id],
  );
  return <div className="widget-fault">{t("unknownWidget", { type })}</div>;
}

/** Draws one node, filling its parent. Whatever fails in it, frame or renderer, stays in it. */
export const WidgetHost = memo(function WidgetHost({
  node,
  width,
  height,
  context,
}: WidgetHostProps) {
  const t = useT();
  const type = widgetType(node.type);
  if (!type) {
    return <UnknownWidget node={node} />;
  }
  return (
    <ErrorBoundary
      where={`widget ${node.type}`}
      resetKey={node}
      fallback={() => <div className="widget-fault">{t("widget.failed")}</div>}
    >
      <WidgetFrame type={type} node={node} size={{ width, height }} context={context} />
    </ErrorBoundary>
  );
});
