import { Icon, IconButton, type IconName } from "@/controls";
import { useT } from "@/i18n";
import type { PanelType } from "@/settings/trackLayout";
import { PANEL_TYPES } from "./bench";

export const PANEL_DRAG_TYPE = "application/x-corvane-bench-panel";

export const PANEL_ICONS: Record<PanelType, IconName> = {
  laps: "Users",
  map: "Map",
  chart: "ChartLine",
  minimap: "MapPinned",
  gg: "Target",
};

/** The panels one can add: dragged onto the bench, double-clicked or added with the button. */
export function BenchLibrary({ onAdd }: { onAdd(type: PanelType): void }) {
  const t = useT();
  return (
    <div className="bench-library">
      <h3>{t("bench.library")}</h3>
      {PANEL_TYPES.map((type) => (
        <div
          key={type}
          className="bench-library-item"
          tabIndex={0}
          draggable
          onDragStart={(event) => event.dataTransfer.setData(PANEL_DRAG_TYPE, type)}
          onDoubleClick={() => onAdd(type)}
          onKeyDown={(event) => event.key === "Enter" && onAdd(type)}
        >
          <Icon name={PANEL_ICONS[type]} size={18} />
          <div>
            <strong>{t(`bench.type.${type}`)}</strong>
            <p className="muted">{t(`bench.type.${type}.about`)}</p>
          </div>
          <IconButton icon="Plus" label={t("bench.add")} onClick={() => onAdd(type)} />
        </div>
      ))}
    </div>
  );
}
