import { Button, IconButton, Section, TextInput, type IconName } from "@/controls";
import { useT, type TextKey } from "@/i18n";
import { useNavigation } from "@/state/navigation";
import type { Alignment } from "../../document/arrange";
import type { DashboardScreen } from "../../document/types";
import {
  align,
  anySelected,
  canDistribute,
  deleteSelection,
  distribute,
  group,
  toggleHidden,
  toggleLocked,
} from "../operations";
import { widgetType } from "../../widgets/registry";
import { ColoursSection } from "./ColoursSection";
import { DataSection } from "./DataSection";
import { editNode, LayoutSection } from "./LayoutSection";
import { MultiColours } from "./MultiColours";
import { DocumentationSection, NodeBadges } from "./NodeHeader";
import { OverlayBackground } from "./OverlayBackground";
import { RulesSection } from "./RulesSection";
import { StyleSections } from "./StyleSections";

const ALIGNMENTS: readonly [Alignment, IconName, TextKey][] = [
  ["left", "AlignStartVertical", "editor.alignLeft"],
  ["center", "AlignCenterVertical", "editor.alignCenter"],
  ["right", "AlignEndVertical", "editor.alignRight"],
  ["top", "AlignStartHorizontal", "editor.alignTop"],
  ["middle", "AlignCenterHorizontal", "editor.alignMiddle"],
  ["bottom", "AlignEndHorizontal", "editor.alignBottom"],
];

function MultiSheet({ count }: { count: number }) {
  const t = useT();
  const distributable = canDistribute();
  return (
    <div className="panel-sheet">
      <h4>{t("editor.selectedCount", { n: count })}</h4>
      <Section title={t("editor.layout")}>
        <div className="row wrap">
          {ALIGNMENTS.map(([alignment, icon, label]) => (
            <IconButton
              key={alignment}
              icon={icon}
              label={t(label)}
              onClick={() => align(alignment)}
            />
          ))}
          <IconButton
            icon="AlignHorizontalDistributeCenter"
            label={t("editor.distributeH")}
            disabled={!distributable}
            onClick={() => distribute("horizontal")}
          />
          <IconButton
            icon="AlignVerticalDistributeCenter"
            label={t("editor.distributeV")}
            disabled={!distributable}
            onClick={() => distribute("vertical")}
          />
        </div>
        <div className="row wrap">
          <Button icon="Group" onClick={() => group(t("editor.group"))}>
            {t("editor.groupAction")}
          </Button>
          <Button onClick={toggleLocked}>
            {t(anySelected((node) => node.locked) ? "editor.unlock" : "editor.lock")}
          </Button>
          <Button onClick={toggleHidden}>
            {t(anySelected((node) => node.hidden) ? "editor.show" : "editor.hide")}
          </Button>
          <Button variant="danger" onClick={deleteSelection}>
            {t("editor.delete")}
          </Button>
        </div>
      </Section>
      <MultiColours />
    </div>
  );
}

/** What can be set on the selected widgets. */
export function PropertiesPanel({ screen }: { screen: DashboardScreen }) {
  const t = useT();
  const selection = useNavigation((navigation) => navigation.selection);
  const selected = screen.nodes.filter((node) => selection.includes(node.id));
  const [single] = selected;
  const type = single && widgetType(single.type);
  if (selected.length > 1) {
    return <MultiSheet count={selected.length} />;
  }
  if (!single) {
    return (
      <div className="panel-sheet">
        <p className="panel-hint">{t("editor.selectHint")}</p>
        <OverlayBackground />
      </div>
    );
  }
  return (
    <div className="panel-sheet" key={single.id}>
      <TextInput
        label={t("editor.name")}
        value={single.name}
        onChange={(name) => editNode(single.id, { name })}
      />
      {type && <NodeBadges node={single} type={type} />}
      {type && <DataSection node={single} type={type} />}
      <LayoutSection node={single} />
      {type ? (
        <StyleSections
          node={single}
          type={type}
          colours={<ColoursSection node={single} type={type} />}
        />
      ) : (
        <ColoursSection node={single} type={type} />
      )}
      {type && <RulesSection node={single} type={type} />}
      {type && <DocumentationSection node={single} type={type} />}
    </div>
  );
}
