import { Field, NumberInput, Section, Toggle } from "@/controls";
import { useT } from "@/i18n";
import { useNavigation } from "@/state/navigation";
import { rectOf } from "../../document/geometry";
import { patchNodes, resizeNode, type NodePatch } from "../../document/nodes";
import type { Rect, WidgetNode } from "../../document/types";
import { editView } from "../editing";

const MAX_ROTATION = 360;

/** A merge key folds quick changes of one control into one undo step. */
export function editNode(id: string, patch: NodePatch, mergeKey?: string): void {
  const index = useNavigation.getState().screen;
  editView(
    "edit",
    (doc) => patchNodes(doc, index, new Map([[id, patch]])),
    mergeKey && `${id}:${mergeKey}`,
  );
}

function resizeTo(node: WidgetNode, change: Partial<Rect>): void {
  const index = useNavigation.getState().screen;
  editView("resize", (doc) => resizeNode(doc, index, node.id, { ...rectOf(node), ...change }));
}

/** Where a widget is, how large, turned and stacked, and whether it can be moved or seen. */
export function LayoutSection({ node }: { node: WidgetNode }) {
  const t = useT();
  return (
    <Section title={t("editor.layout")}>
      <div className="panel-grid">
        <Field label="X">
          <NumberInput
            value={node.x}
            integer
            allowEmpty
            onChange={(x) => resizeTo(node, { x: x ?? 0 })}
          />
        </Field>
        <Field label="Y">
          <NumberInput
            value={node.y}
            integer
            allowEmpty
            onChange={(y) => resizeTo(node, { y: y ?? 0 })}
          />
        </Field>
        <Field label="W">
          <NumberInput
            value={node.width}
            min={4}
            integer
            allowEmpty
            onChange={(width) => resizeTo(node, { width: width ?? node.width })}
          />
        </Field>
        <Field label="H">
          <NumberInput
            value={node.height}
            min={4}
            integer
            allowEmpty
            onChange={(height) => resizeTo(node, { height: height ?? node.height })}
          />
        </Field>
      </div>
      <Field label={t("editor.rotation")}>
        <NumberInput
          value={node.rotation}
          min={-MAX_ROTATION}
          max={MAX_ROTATION}
          suffix="°"
          allowEmpty
          onChange={(rotation) => editNode(node.id, { rotation: rotation ?? 0 })}
        />
      </Field>
      <Field label={t("editor.zIndex")}>
        <NumberInput
          value={node.zIndex}
          integer
          allowEmpty
          onChange={(zIndex) => editNode(node.id, { zIndex: zIndex ?? 0 })}
        />
      </Field>
      <Toggle
        label={t("editor.locked")}
        checked={node.locked}
        onChange={(locked) => editNode(node.id, { locked })}
      />
      <Toggle
        label={t("editor.hidden")}
        checked={node.hidden}
        onChange={(hidden) => editNode(node.id, { hidden })}
      />
    </Section>
  );
}
