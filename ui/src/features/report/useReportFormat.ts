import { useSettings } from "@/settings/store";
import type { ReportFormat } from "./numbers";

export function useReportFormat(fuelUnit: string | null | undefined): ReportFormat {
  const language = useSettings((settings) => settings.language);
  const units = useSettings((settings) => settings.units);
  return { language, units, fuelUnit: fuelUnit ?? "" };
}
