import { Button, ColorInput, Field, Section } from "@/controls";
import { useT } from "@/i18n";
import { useNavigation } from "@/state/navigation";
import { updateNodes } from "../../document/normalize";
import { withoutOwnColors } from "../../document/recolor";
import type { WidgetNode, WidgetStyle } from "../../document/types";
import { editView } from "../editing";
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

/** The widget's own colours, which always win over the theme's. */
export function ColoursSection({ node }: { node: WidgetNode }) {
  const t = useT();
  return (
    <Section title={t("editor.colours")}>
      <ColourField
        node={node}
        label={t("editor.valueColor")}
        styleKey="valueColor"
        mergeKey="valueColor"
      />
      <ColourField node={node} label={t("editor.background")} styleKey="background" mergeKey="bg" />
      <ColourField
        node={node}
        label={t("editor.textColor")}
        styleKey="textColor"
        mergeKey="textColor"
      />
      <ColourField
        node={node}
        label={t("editor.borderColor")}
        styleKey="borderColor"
        mergeKey="border"
      />
      <Button icon="Palette" onClick={() => takeThemeColours(node)}>
        {t("editor.themeColours")}
      </Button>
    </Section>
  );
}
