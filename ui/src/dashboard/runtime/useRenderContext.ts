import { useMemo } from "react";
import { useLanguage } from "@/i18n";
import { useSettings } from "@/settings/store";
import type { DocumentTheme } from "../document/types";
import { useDashboardTheme } from "../theme/useDashboardTheme";
import type { RenderContext } from "./context";

type ViewOptions = Partial<Pick<RenderContext, "editor" | "backgroundScale" | "zoom">>;

/** The context for a `ScreenRenderer`, from the user's settings. It also applies the theme. */
export function useRenderContext(
  documentTheme: DocumentTheme | undefined,
  { editor = false, backgroundScale = 1, zoom = 1 }: ViewOptions = {},
): RenderContext {
  const theme = useDashboardTheme(documentTheme);
  const units = useSettings((settings) => settings.units);
  const language = useLanguage();
  return useMemo(
    () => ({ units, language, theme, editor, backgroundScale, zoom }),
    [units, language, theme, editor, backgroundScale, zoom],
  );
}
