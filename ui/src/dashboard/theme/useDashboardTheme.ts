import { useLayoutEffect, useMemo } from "react";
import type { DocumentTheme } from "../document/types";
import { applyTheme, resolveTheme, type DashboardTheme } from "./palette";

/** Applies a document's theme to the window, and answers it for the screen renderer. */
export function useDashboardTheme(documentTheme: DocumentTheme | undefined): DashboardTheme {
  useLayoutEffect(() => {
    applyTheme(documentTheme);
  }, [documentTheme]);
  return useMemo(() => resolveTheme(documentTheme), [documentTheme]);
}
