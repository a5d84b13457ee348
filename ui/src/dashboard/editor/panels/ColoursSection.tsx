import { Button, ColorInput, Field, Section, Toggle } from "@/controls";
import { useT } from "@/i18n";
import { useNavigation } from "@/state/navigation";
import { updateNodes } from "../../document/normalize";
import { withoutOwnColors } from "../../document/recolor";
import type { WidgetNode, WidgetStyle } from "../../document/types";
import { currentTheme } from "../../theme/palette";
import { frameColour, resolveStyle } from "../../theme/style";
import type { WidgetType } from "../../widgets/catalogue/widgetType";
import { editView } from "../editing";
import { Swatches } from "./MultiColours";
import { editNode } from "./LayoutSection";

function takeThemeColours(node: WidgetNode): void {
  const index = useNavigation.getState().screen;
  editView("edit", (doc) =>
    updateNodes(doc, index, (nodes) =>
      nodes.map((each) => (each.id === node.id ? withoutOwnColors(each) : each)),
    ),
  );
}

function ColourField(props: {
  node: WidgetNode;
  label: string;
  styleKey: keyof WidgetStyle;
  mergeKey: string;
}) {
  const { node, label, styleKey, mergeKey } = props;
  const value = node.style[styleKey];
  return (
    <Field label={label}>
      <ColorInput
        value={typeof value === "string" ? value : ""}
        allowEmpty
        onChange={(color) =>
          editNode(node.id, { style: { [styleKey]: color || undefined } }, mergeKey)
        }
      />
    </Field>
  );
}

/** Whether the widget is drawn with a coloured frame, its own or the theme's. */
export function hasColouredFrame(
  node: WidgetNode,
  type: WidgetType,
  theme = currentTheme(),
): boolean {
  const width = resolveStyle(type, node, theme).borderWidth;
  const themed = frameColour(type, node, theme) !== null && node.style.borderWidth !== 0;
  return width > 0 && (node.style.borderColor !== undefined || themed);
}

/** The style that switches the frame on or off. */
export function framePatch(
  on: boolean,
  node: WidgetNode,
  type: WidgetType,
  theme = currentTheme(),
) {
  const themeColour = frameColour(type, node, theme);
  if (on) {
    return {
      borderWidth: Math.max(2, node.style.borderWidth ?? 2),
      borderColor: node.style.borderColor ?? themeColour ?? theme.palette.accent,
    };
  }
  return { borderWidth: themeColour === null ? undefined : 0, borderColor: undefined };
}

function FrameControls({ node, type }: { node: WidgetNode; type: WidgetType }) {
  const t = useT();
  const on = hasColouredFrame(node, type);
  const width = resolveStyle(type, node).borderWidth;
  return (
    <>
      <Toggle
        label={t("editor.colouredFrame")}
        checked={on}
        onChange={(next) => editNode(node.id, { style: framePatch(next, node, type) })}
      />
      {on && (
        <Field label={t("editor.borderColor")} wide>
          <Swatches
            current={resolveStyle(type, node).borderColor}
            onPick={(borderColor) =>
              editNode(node.id, { style: { borderColor, borderWidth: Math.max(1, width || 2) } })
            }
          />
        </Field>
      )}
    </>
  );
}

/** The widget's own colours, which always win over the theme's. */
export function ColoursSection({ node, type }: { node: WidgetNode; type?: WidgetType }) {
  const t = useT();
  return (
    <Section title={t("editor.colours")}>
      {type && <FrameControls node={node} type={type} />}
      <ColourField
        node={node}
        label={t("editor.valueColor")}
        styleKey="valueColor"
        mergeKey="valueColor"
      />
      <Swatches
        current={type ? resolveStyle(type, node).valueColor : node.style.valueColor}
        onPick={(valueColor) => editNode(node.id, { style: { valueColor } })}
      />
      <ColourField node={node} label={t("editor.background")} styleKey="background" mergeKey="bg" />
      <Button icon="Palette" onClick={() => takeThemeColours(node)}>
        {t("editor.themeColours")}
      </Button>
    </Section>
  );
}
