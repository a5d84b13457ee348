import type { CSSProperties } from "react";
import { clamp } from "@/base/numbers";
import { withAlpha } from "../theme/color";
import type { WidgetContext } from "./context";

const FALLBACK_FONTS = '"Barlow Condensed", Inter, system-ui, sans-serif';

function shadowsOf({ glow, glowColor, shadow }: WidgetContext["style"]): string {
  const shadows = [
    glow > 0 && `0 0 ${glow}px ${glowColor}`,
    shadow > 0 && `0 ${Math.round(shadow / 3)}px ${shadow}px rgba(0,0,0,.55)`,
  ];
  return shadows.filter(Boolean).join(", ");
}

/** Small print grows with the widget, but stays readable in a small one and modest in a large one. */
function labelSizeOf({ size }: WidgetContext): number {
  const proportional = Math.min(size.height * 0.17, size.width * 0.09);
  return clamp(proportional, 14, 13 + proportional * 0.4);
}

/** A widget's style as the properties and `--w-` variables of its frame. */
export function frameStyle(widget: WidgetContext): CSSProperties {
  const { style } = widget;
  const backgroundOpacity = clamp(style.backgroundOpacity * widget.backgroundScale, 0, 1);
  const variables = {
    "--w-font": `${JSON.stringify(style.fontFamily)}, ${FALLBACK_FONTS}`,
    "--w-weight": style.fontWeight,
    "--w-letter": `${style.letterSpacing}px`,
    "--w-line": style.lineHeight,
    "--w-transform": style.textTransform,
    "--w-align": style.textAlign,
    "--w-text": style.textColor,
    "--w-value": style.valueColor,
    "--w-label": style.labelColor,
    "--w-label-size": `${labelSizeOf(widget)}px`,
    "--w-bg":
      style.background === "transparent"
        ? style.background
        : withAlpha(style.background, backgroundOpacity),
    "--w-bgp": `${Math.round(backgroundOpacity * 100)}%`,
    "--w-border": style.borderColor,
    "--w-opacity": style.opacity,
  };
  return {
    ...variables,
    padding: style.padding,
    borderRadius: style.borderRadius,
    borderWidth: style.borderWidth,
    boxShadow: shadowsOf(style),
  };
}
