import { MoreOptions } from "@/controls";
import { useT } from "@/i18n";
import { SettingSelect } from "./SettingSelect";
import { SettingToggle } from "./SettingToggle";

const LANGUAGES = [
  { value: "en", label: "English" },
  { value: "pt-BR", label: "Português (Brasil)" },
];
const SCALES = [0.85, 0.9, 1, 1.1, 1.25].map((value) => ({
  value,
  label: `${Math.round(value * 100)}%`,
}));
const THEMES = ["dark", "oled", "contrast"] as const;

export function DisplaySection() {
  const t = useT();
  const themes = THEMES.map((value) => ({ value, label: t(`settings.theme.${value}`) }));
  const frameRates = [
    { value: 120, label: t("settings.fps.display") },
    { value: 60, label: "60 FPS" },
    { value: 30, label: "30 FPS" },
  ];
  return (
    <>
      <SettingSelect setting="language" label="settings.language" options={LANGUAGES} />
      <SettingSelect
        setting="uiScale"
        label="settings.uiScale"
        tip="settings.uiScaleTip"
        options={SCALES}
      />
      <SettingSelect
        setting="theme"
        label="settings.theme"
        tip="settings.themeTip"
        options={themes}
      />
      <MoreOptions>
        <SettingToggle setting="antialias" label="settings.antialias" tip="settings.antialiasTip" />
        <SettingSelect
          setting="viewerFps"
          label="settings.fps"
          tip="settings.fpsTip"
          options={frameRates}
        />
      </MoreOptions>
    </>
  );
}
