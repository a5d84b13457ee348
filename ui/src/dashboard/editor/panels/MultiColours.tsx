import { useState } from "react";
import { Button, ColorInput, Field, Section } from "@/controls";
import { useT } from "@/i18n";
import { useNavigation } from "@/state/navigation";
import { patchNodes, type NodePatch } from "../../document/nodes";
import { updateNodes } from "../../document/normalize";
import { withoutOwnColors } from "../../document/recolor";
import { isGroup, withDescendants } from "../../document/tree";
import { currentTheme } from "../../theme/palette";
import { editView } from "../editing";

const HEX_COLOUR = /^#[0-9a-f]{6}$/i;
const SWATCH_KEYS = [
  "accent",
  "red",
  "amber",
  "green",
  "blue",
  "purple",
  "value",
  "label",
  "border",
] as const;

/** The theme's colours to pick from, each once. */
export function swatches(): string[] {
  const { palette } = currentTheme();
  return [...new Set(SWATCH_KEYS.map((key) => palette[key]))];
}

function patchAll(patch: NodePatch, mergeKey?: string): void {
  const index = useNavigation.getState().screen;
  const { selection } = useNavigation.getState();
  editView(
    "edit",
    (doc) => {
      const nodes = doc.screens[index]?.nodes ?? [];
      const ids = withDescendants(nodes, selection);
      const targets = nodes.filter((node) => ids.has(node.id) && !isGroup(node));
      return patchNodes(doc, index, new Map(targets.map((node) => [node.id, patch])));
    },
    mergeKey && `multi:${selection.join(",")}:${mergeKey}`,
  );
}

/** The theme's colours as buttons; the one equal to `current` is marked. */
export function Swatches(props: { current?: string; onPick(colour: string): void }) {
  const { current, onPick } = props;
  return (
    <div className="row swatches">
      {swatches().map((colour) => (
        <button
          key={colour}
          type="button"
          className="swatch"
          style={{ background: colour }}
          aria-label={colour}
          aria-pressed={current?.toLowerCase() === colour.toLowerCase()}
          onClick={() => onPick(colour)}
        />
      ))}
    </div>
  );
}

/** Colours given to every selected widget at once. */
export function MultiColours() {
  const t = useT();
  const [background, setBackground] = useState("");
  function typeBackground(text: string) {
    setBackground(text);
    if (text === "" || HEX_COLOUR.test(text)) {
      patchAll({ style: { background: text || undefined } }, "bg");
    }
  }
  function themeColours() {
    const index = useNavigation.getState().screen;
    const { selection } = useNavigation.getState();
    editView("edit", (doc) => {
      const ids = withDescendants(doc.screens[index]?.nodes ?? [], selection);
      return updateNodes(doc, index, (nodes) =>
        nodes.map((node) => (ids.has(node.id) ? withoutOwnColors(node) : node)),
      );
    });
  }
  return (
    <Section title={t("editor.colours")}>
      <Field label={t("editor.borderColor")} wide>
        <Swatches onPick={(borderColor) => patchAll({ style: { borderColor, borderWidth: 2 } })} />
      </Field>
      <Field label={t("editor.valueColor")} wide>
        <Swatches onPick={(valueColor) => patchAll({ style: { valueColor } })} />
      </Field>
      <Field label={t("editor.background")}>
        <ColorInput value={background} allowEmpty onChange={typeBackground} />
      </Field>
      <div className="row">
        <Button
          icon="SquareDashed"
          onClick={() => patchAll({ style: { borderWidth: 0, borderColor: undefined } })}
        >
          {t("editor.removeFrame")}
        </Button>
        <Button icon="Palette" onClick={themeColours}>
          {t("editor.themeColours")}
        </Button>
      </div>
    </Section>
  );
}
