import { useT } from "@/i18n";
import { PACKET_LABEL } from "@/telemetry/registry";
import { NO_VALUE } from "@/telemetry/wording";
import type { RuleActions, Size, WidgetNode } from "../document/types";
import { resolveToken, type Palette } from "../theme/palette";
import { resolveStyle } from "../theme/style";
import { bindingOf, isMissingPacket } from "../widgets/binding";
import type { WidgetType } from "../widgets/catalogue/widgetType";
import { PROPERTY_SHEETS } from "../widgets/sheets";
import { actionsOf } from "./conditions";
import {
  behaviorOf,
  CurrentWidget,
  valueOptionsOf,
  type RenderContext,
  type WidgetContext,
} from "./context";
import { frameStyle } from "./frameStyle";
import { useLiveElement, type LiveElement } from "./liveElement";
import { blinks, useDrawLoop } from "./tick";
import "./WidgetFrame.css";

const RULE_CHECK_HZ = 30;
const PACKET_CHECK_HZ = 4;
const FLASH_PERIOD_MS = 220;
const FLASH_OPACITY = 0.2;

interface WidgetFrameProps {
  type: WidgetType;
  node: WidgetNode;
  size: Size;
  context: RenderContext;
}

function widgetContextOf({ type, node, size, context }: WidgetFrameProps): WidgetContext {
  const style = resolveStyle(type, node, context.theme);
  const inset = 2 * (style.padding + style.borderWidth);
  return {
    ...context,
    palette: context.theme.palette,
    size,
    inner: { width: Math.max(0, size.width - inset), height: Math.max(0, size.height - inset) },
    style,
    value: valueOptionsOf(node),
    behavior: behaviorOf(node),
  };
}

function showActions(frame: LiveElement, actions: RuleActions, palette: Palette, nowMs: number) {
  const dimmed = actions.flash && !blinks(nowMs, FLASH_PERIOD_MS);
  frame.style("--rule-text", resolveToken(actions.textColor ?? "", palette));
  frame.style("--rule-bg", resolveToken(actions.background ?? "", palette));
  frame.style("--rule-border", resolveToken(actions.borderColor ?? "", palette));
  frame.style("opacity", `${dimmed ? FLASH_OPACITY : (actions.opacity ?? "")}`);
  frame.flag("data-pulse", actions.pulse === true);
}

/** A renderer inside its styled frame, which follows the node's rules and the packet received. */
export function WidgetFrame(props: WidgetFrameProps) {
  const { type, node } = props;
  const t = useT();
  const frame = useLiveElement();
  const widget = widgetContextOf(props);
  const { behavior, editor } = widget;
  const binding = bindingOf(type, node.config);
  const { Renderer } = PROPERTY_SHEETS[type.renderer];

  useDrawLoop(
    (nowMs) => {
      const unavailable = isMissingPacket(binding);
      const actions = actionsOf(node.rules, widget.units);
      const hidden = actions.hide === true || (unavailable && behavior.unavailable === "hide");
      frame.flag("data-unavailable", unavailable);
      frame.flag("data-hidden", hidden && !editor);
      showActions(frame, actions, widget.palette, nowMs);
    },
    node.rules.some((rule) => rule.enabled) ? RULE_CHECK_HZ : PACKET_CHECK_HZ,
  );

  return (
    <div
      ref={frame.ref}
      className="widget"
      data-animation={behavior.animation}
      style={frameStyle(widget)}
    >
      {!editor && behavior.unavailable === "placeholder" && (
        <div className="widget-placeholder">{behavior.placeholderText || NO_VALUE}</div>
      )}
      <div className="widget-body">
        <CurrentWidget value={widget}>
          <Renderer config={node.config} typeConfig={type.defaultConfig} />
        </CurrentWidget>
      </div>
      {editor && binding.requires !== "packet.A" && (
        <div className="widget-requires" title={t("editor.unavailableNow")}>
          {t("editor.requires", { cap: PACKET_LABEL[binding.requires] })}
        </div>
      )}
    </div>
  );
}
