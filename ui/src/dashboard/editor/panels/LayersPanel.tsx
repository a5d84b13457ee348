import { useState, type MouseEvent } from "react";
import { classNames } from "@/base/classNames";
import { Icon, IconButton, type IconName } from "@/controls";
import { useT } from "@/i18n";
import { useNavigation } from "@/state/navigation";
import { patchNodes } from "../../document/nodes";
import { childrenByParent, isGroup } from "../../document/tree";
import type { DashboardScreen, WidgetNode } from "../../document/types";
import { widgetType } from "../../widgets/registry";
import { editView } from "../editing";
import { useEditor } from "../editorState";
import { reorder, select } from "../operations";

const INDENT_PX = 14;
const BASE_INDENT_PX = 8;

function iconOf(node: WidgetNode): IconName {
  return isGroup(node) ? "Group" : (widgetType(node.type)?.icon ?? "Box");
}

function editLayer(node: WidgetNode, patch: Partial<WidgetNode>): void {
  const index = useNavigation.getState().screen;
  editView("layer", (doc) => patchNodes(doc, index, new Map([[node.id, patch]])));
}

function pick(node: WidgetNode, event: MouseEvent): void {
  const { selection } = useNavigation.getState();
  const toggles =
    event.shiftKey || event.ctrlKey || event.metaKey || useEditor.getState().multiSelect;
  if (!toggles) {
    select([node.id]);
  } else {
    select(
      selection.includes(node.id)
        ? selection.filter((id) => id !== node.id)
        : [...selection, node.id],
    );
  }
}

interface RowProps {
  node: WidgetNode;
  depth: number;
  children: Map<string | null, WidgetNode[]>;
}

function byDescendingZ(nodes: readonly WidgetNode[]): WidgetNode[] {
  return [...nodes].sort((a, b) => b.zIndex - a.zIndex);
}

function LayerRow({ node, depth, children }: RowProps) {
  const t = useT();
  const selected = useNavigation((navigation) => navigation.selection.includes(node.id));
  const [expanded, setExpanded] = useState(true);
  const [renaming, setRenaming] = useState(false);
  const kids = isGroup(node) ? byDescendingZ(children.get(node.id) ?? []) : [];
  function rename(name: string) {
    setRenaming(false);
    if (name !== node.name) {
      editLayer(node, { name });
    }
  }
  return (
    <li
      role="treeitem"
      aria-selected={selected}
      aria-expanded={isGroup(node) ? expanded : undefined}
    >
      <div
        className={classNames("layer-row row", selected && "selected", node.hidden && "dimmed")}
        style={{ paddingLeft: BASE_INDENT_PX + depth * INDENT_PX }}
        onClick={(event) => pick(node, event)}
        onDoubleClick={() => setRenaming(true)}
        onKeyDown={(event) => event.key === "F2" && setRenaming(true)}
        tabIndex={0}
      >
        {isGroup(node) && (
          <IconButton
            icon={expanded ? "ChevronDown" : "ChevronRight"}
            label={node.name}
            onClick={(event) => {
              event.stopPropagation();
              setExpanded(!expanded);
            }}
          />
        )}
        <Icon name={iconOf(node)} />
        {renaming ? (
          <input
            className="layer-name-input"
            defaultValue={node.name}
            aria-label={t("editor.name")}
            autoFocus
            onBlur={(event) => rename(event.target.value)}
            // Leaving the field commits, so Enter and the blur that follows commit once.
            onKeyDown={(event) => event.key === "Enter" && event.currentTarget.blur()}
          />
        ) : (
          <span className="layer-name">{node.name || node.type}</span>
        )}
        <IconButton
          icon="ChevronUp"
          label={t("boxes.forward")}
          onClick={() => reorder("forward", [node.id])}
        />
        <IconButton
          icon="ChevronDown"
          label={t("boxes.backward")}
          onClick={() => reorder("backward", [node.id])}
        />
        <IconButton
          icon={node.locked ? "Lock" : "LockOpen"}
          label={t(node.locked ? "editor.unlock" : "editor.lock")}
          onClick={() => editLayer(node, { locked: !node.locked })}
        />
        <IconButton
          icon={node.hidden ? "EyeOff" : "Eye"}
          label={t(node.hidden ? "editor.show" : "editor.hide")}
          onClick={() => editLayer(node, { hidden: !node.hidden })}
        />
      </div>
      {expanded && kids.length > 0 && (
        <ul role="group">
          {kids.map((kid) => (
            <LayerRow key={kid.id} node={kid} depth={depth + 1} children={children} />
          ))}
        </ul>
      )}
    </li>
  );
}

/** The widgets of the screen as a tree, the topmost first. */
export function LayersPanel({ screen }: { screen: DashboardScreen }) {
  const t = useT();
  const children = childrenByParent(screen.nodes);
  const ids = new Set(screen.nodes.map((node) => node.id));
  const topLevel = screen.nodes.filter((node) => node.parentId === null || !ids.has(node.parentId));
  if (topLevel.length === 0) {
    return <p className="panel-hint">{t("editor.emptyText")}</p>;
  }
  return (
    <div className="layers">
      <h4 className="row">
        <Icon name="Monitor" /> {screen.name}
      </h4>
      <ul role="tree" aria-label={t("boxes.layers")}>
        {byDescendingZ(topLevel).map((node) => (
          <LayerRow key={node.id} node={node} depth={0} children={children} />
        ))}
      </ul>
    </div>
  );
}
