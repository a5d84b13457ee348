import { useState } from "react";
import { IconButton, NumberInput, Select } from "@/controls";
import { useT } from "@/i18n";
import { DEFAULT_SETTINGS } from "@/settings/document";
import { patchSettings, useSettings } from "@/settings/store";
import "./GridControls.css";

const GRID_SIZES = [4, 8, 10, 16, 20, 32];
const CUSTOM = 0;

export function GridControls() {
  const t = useT();
  const { grid, snap, gridSize } = useSettings((settings) => settings.editor);
  const [choseCustom, setChoseCustom] = useState(false);
  const custom = choseCustom || !GRID_SIZES.includes(gridSize);

  function setSize(size: number | null) {
    patchSettings("editor", { gridSize: size ?? DEFAULT_SETTINGS.editor.gridSize });
  }

  function choose(size: number) {
    setChoseCustom(size === CUSTOM);
    if (size !== CUSTOM) {
      setSize(size);
    }
  }

  return (
    <div className="grid-controls">
      <IconButton
        icon="Grid3x3"
        label={t("boxes.grid")}
        active={grid}
        onClick={() => patchSettings("editor", { grid: !grid })}
      />
      <IconButton
        icon="Magnet"
        label={t("boxes.snap")}
        active={snap}
        onClick={() => patchSettings("editor", { snap: !snap })}
      />
      <Select
        label={t("boxes.gridSize")}
        value={custom ? CUSTOM : gridSize}
        onChange={choose}
        options={[
          ...GRID_SIZES.map((size) => ({ value: size, label: `${size} px` })),
          { value: CUSTOM, label: t("boxes.customGrid") },
        ]}
      />
      {custom && (
        <NumberInput
          label={t("boxes.gridSize")}
          value={gridSize}
          min={2}
          max={200}
          suffix="px"
          integer
          allowEmpty
          onChange={setSize}
        />
      )}
    </div>
  );
}
