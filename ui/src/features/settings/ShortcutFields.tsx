import { useState } from "react";
import { Button, Field, Heading, Hint, useKeyCapture } from "@/controls";
import { useT } from "@/i18n";
import { panesPossible } from "@/platform/panes";
import { patchSettings, useSettings } from "@/settings/store";
import { DASHBOARD_SCREENS } from "@/state/navigation";
import { NO_VALUE } from "@/telemetry/wording";
import { combinationOf } from "./keyCombination";
import "./ShortcutFields.css";

interface ShortcutFieldProps {
  label: string;
  value: string;
  onChange(shortcut: string): void;
  /** Takes a key with modifiers, in place of any single key. */
  combination?: boolean;
}

function ShortcutField({ label, value, onChange, combination }: ShortcutFieldProps) {
  const t = useT();
  const [listening, setListening] = useState(false);
  useKeyCapture((event) => {
    const cancelled = combination && event.key === "Escape";
    const pressed = combination ? combinationOf(event) : event.key;
    if (pressed && !cancelled) {
      onChange(pressed);
    }
    setListening(!pressed && !cancelled);
    return true;
  }, listening);

  const prompt = t(combination ? "settings.pressCombo" : "settings.pressKey");
  const shown = value === " " ? "Space" : value || NO_VALUE;
  return (
    <Field label={label}>
      <Button
        className="shortcut-key"
        aria-label={`${label}: ${listening ? prompt : shown}`}
        aria-pressed={listening}
        onClick={() => setListening(true)}
        onBlur={() => setListening(false)}
      >
        {listening ? prompt : shown}
      </Button>
    </Field>
  );
}

export function ShortcutFields() {
  const t = useT();
  const shortcuts = useSettings((settings) => settings.shortcuts);
  const screenKeys = Array.from(
    { length: DASHBOARD_SCREENS },
    (_, screen) => shortcuts.screens[screen] ?? "",
  );
  const field = (name: "next" | "prev" | "overlayToggle" | "overlayEdit") => ({
    label: t(`settings.shortcut.${name}`),
    value: shortcuts[name],
    onChange: (shortcut: string) => patchSettings("shortcuts", { [name]: shortcut }),
  });
  return (
    <>
      <Heading>{t("settings.shortcuts")}</Heading>
      {screenKeys.map((key, screen) => (
        <ShortcutField
          key={screen}
          label={t("settings.shortcut.screen", { n: screen + 1 })}
          value={key}
          onChange={(pressed) =>
            patchSettings("shortcuts", { screens: screenKeys.with(screen, pressed) })
          }
        />
      ))}
      <ShortcutField {...field("next")} />
      <ShortcutField {...field("prev")} />
      {panesPossible() && (
        <>
          <Heading>{t("settings.shortcuts.overlay")}</Heading>
          <Hint>{t("settings.shortcuts.overlayHint")}</Hint>
          <ShortcutField combination {...field("overlayToggle")} />
          <ShortcutField combination {...field("overlayEdit")} />
        </>
      )}
    </>
  );
}
