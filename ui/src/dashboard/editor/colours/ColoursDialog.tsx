import { useState } from "react";
import { classNames } from "@/base/classNames";
import { ColorInput, Field, Modal, NumberInput, Segmented, Toggle } from "@/controls";
import { pick, useLanguage, useT } from "@/i18n";
import type { DashboardDocument, DocumentTheme } from "../../document/types";
import { DEFAULT_THEME, resolveTheme, type DashboardTheme } from "../../theme/palette";
import { categoryColour } from "../../theme/style";
import { THEME_PRESETS, type ThemePreset } from "../../theme/presets";
import { chooseTheme, ownColourCount, setFrame, type FrameMode } from "./themes";
import "./ColoursDialog.css";

const DIALOG_WIDTH_PX = 920;
const LAMPS = ["green", "green", "green", "amber", "amber", "red", "red", "off", "off"] as const;
const MAX_PREVIEW_FRAME_PX = 3;
const MAX_PREVIEW_RADIUS_PX = 8;

type Frame = Pick<DocumentTheme, "border" | "borderColor" | "borderWidth">;

/** The tiles of a card's preview, each with the category that colours its frame by data type. */
const TILES = ["Gear", "Speed", "Delta", "Fuel"] as const;

/** The frame that the theme with these frame settings gives a tile of this category. */
function tileFrame({ frame, palette }: DashboardTheme, category: string): string | undefined {
  if (frame.mode === "off") {
    return undefined;
  }
  const colour =
    frame.mode === "accent" ? frame.color : (categoryColour(category, palette) ?? frame.color);
  return `${Math.min(MAX_PREVIEW_FRAME_PX, frame.width)}px solid ${colour}`;
}

function ThemeCard(props: { preset: ThemePreset; chosen: boolean; frame: Frame }) {
  const { preset, chosen, frame } = props;
  const language = useLanguage();
  const { palette } = preset;
  const shown = resolveTheme({ ...frame, preset: preset.id });
  const [gear, speed, delta, fuel] = TILES.map((category) => ({
    background: palette.panel,
    borderRadius: Math.min(MAX_PREVIEW_RADIUS_PX, preset.radius),
    border: tileFrame(shown, category),
  }));
  return (
    <>
      <div className="theme-preview" style={{ background: palette.screen }}>
        <div className="theme-lamps">
          {LAMPS.map((lamp, at) => (
            <span key={at} style={{ background: palette[lamp] }} />
          ))}
        </div>
        <div className="theme-tiles">
          <span style={{ ...gear, color: palette.value }}>4</span>
          <span style={{ ...speed, color: palette.value }}>
            212 <small style={{ color: palette.label }}>km/h</small>
          </span>
          <span style={{ ...delta, color: palette.green }}>
            <small style={{ color: palette.label }}>Δ</small> -0.21
          </span>
          <span style={fuel}>
            <small style={{ color: palette.label }}>FUEL</small>
            <i style={{ background: palette.track }}>
              <b style={{ background: palette.amber }} />
            </i>
          </span>
        </div>
      </div>
      <strong>{pick(preset.name, language)}</strong>
      <small>{pick(preset.description, language)}</small>
      {chosen && <span className="theme-chosen" />}
    </>
  );
}

export function ColoursDialog({ doc, onClose }: { doc: DashboardDocument; onClose(): void }) {
  const t = useT();
  const theme = { ...DEFAULT_THEME, ...doc.theme };
  const owned = ownColourCount(doc);
  const [strip, setStrip] = useState(true);
  const frames: { value: FrameMode; label: string }[] = [
    { value: "off", label: t("colours.none") },
    { value: "accent", label: t("colours.oneColour") },
    { value: "category", label: t("colours.byData") },
  ];
  return (
    <Modal title={t("colours.title")} width={DIALOG_WIDTH_PX} onClose={onClose}>
      <p>{t("colours.hint")}</p>
      <div className="theme-cards" role="radiogroup" aria-label={t("colours.title")}>
        {THEME_PRESETS.map((preset) => (
          <button
            key={preset.id}
            type="button"
            role="radio"
            aria-checked={preset.id === theme.preset}
            className={classNames("theme-card", preset.id === theme.preset && "chosen")}
            onClick={() => chooseTheme(preset, owned > 0 && strip)}
          >
            <ThemeCard
              preset={preset}
              chosen={preset.id === theme.preset}
              frame={
                preset.id === theme.preset
                  ? theme
                  : { border: preset.border, borderColor: "", borderWidth: preset.borderWidth }
              }
            />
          </button>
        ))}
      </div>
      {owned > 0 && (
        <Toggle checked={strip} onChange={setStrip} label={t("colours.strip", { n: owned })} />
      )}
      <Field label={t("colours.frame")}>
        <Segmented<FrameMode>
          value={theme.border}
          onChange={(border) => setFrame({ border })}
          options={frames}
        />
      </Field>
      {theme.border === "accent" && (
        <Field label={t("colours.frameColour")}>
          <ColorInput
            value={theme.borderColor}
            allowEmpty
            onChange={(borderColor) => setFrame({ borderColor })}
          />
        </Field>
      )}
      {theme.border !== "off" && (
        <Field label={t("colours.thickness")}>
          <NumberInput
            value={theme.borderWidth}
            min={1}
            max={12}
            integer
            suffix="px"
            allowEmpty
            onChange={(borderWidth) => setFrame({ borderWidth: borderWidth ?? 2 })}
          />
        </Field>
      )}
      <p className="colours-frame-hint">
        {t(theme.border === "category" ? "colours.byDataHint" : "colours.frameHint")}
      </p>
    </Modal>
  );
}
