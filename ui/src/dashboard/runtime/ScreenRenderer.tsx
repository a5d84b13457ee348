import { useMemo } from "react";
import type { DashboardScreen, RectMap } from "../document/types";
import type { RenderContext } from "./context";
import { layersOf } from "./layers";
import { WidgetHost } from "./WidgetHost";
import "./ScreenRenderer.css";

const HIDDEN_IN_EDITOR_OPACITY = 0.25;

interface ScreenRendererProps {
  screen: DashboardScreen;
  context: RenderContext;
  /** Rectangles shown in place of the nodes' own: a drag in progress, or a stretched layout. */
  rects?: RectMap | null;
}

/**
 * Draws a screen's widgets in canvas pixels, over the nearest positioned ancestor. Each one sits in
 * an element with `data-node-id`, which in the editor takes the pointer and the focus.
 */
export function ScreenRenderer({ screen, context, rects }: ScreenRendererProps) {
  const layers = useMemo(() => layersOf(screen.nodes), [screen.nodes]);
  return (
    <div key={screen.id} className="screen-widgets" data-editor={context.editor || undefined}>
      {layers
        .filter((layer) => context.editor || !layer.hidden)
        .map(({ node, stacking, hidden, groupOpacity }) => {
          const { x, y, width, height } = rects?.get(node.id) ?? node;
          return (
            <div
              key={node.id}
              className="widget-slot"
              data-node-id={node.id}
              data-type={node.type}
              {...(context.editor && {
                role: "button",
                tabIndex: 0,
                "aria-label": node.name || node.type,
              })}
              style={{
                left: x,
                top: y,
                width,
                height,
                zIndex: stacking,
                opacity: groupOpacity * (hidden ? HIDDEN_IN_EDITOR_OPACITY : 1),
                transform: node.rotation ? `rotate(${node.rotation}deg)` : undefined,
              }}
            >
              <WidgetHost node={node} width={width} height={height} context={context} />
            </div>
          );
        })}
    </div>
  );
}
