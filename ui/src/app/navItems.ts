import type { IconName } from "@/controls";
import { useSettings } from "@/settings/store";
import { useNavigation, type Page } from "@/state/navigation";

/** Its texts are `nav.<page>`, `nav.short.<page>` and `nav.tip.<page>`. */
export interface NavItem {
  page: Page;
  icon: IconName;
  /** Keeps its place in the bottom bar of a narrow screen. */
  phone?: boolean;
  technical?: boolean;
}

const NAV_ITEMS: readonly NavItem[] = [
  { page: "dashboard", icon: "Gauge", phone: true },
  { page: "editor", icon: "PencilRuler" },
  { page: "sessions", icon: "ClockArrowLeft", phone: true },
  { page: "analysis", icon: "ChartSpline", phone: true },
  { page: "tools", icon: "Wrench" },
  { page: "tracks", icon: "Map" },
  { page: "engineer", icon: "Headset", phone: true },
  { page: "online", icon: "Globe2" },
  { page: "settings", icon: "Settings" },
  { page: "inspector", icon: "Microscope", technical: true },
];

/** The pages on offer, in order. */
export function useNavItems(): NavItem[] {
  const technicalMode = useSettings((settings) => settings.technical);
  const current = useNavigation((navigation) => navigation.page);
  return NAV_ITEMS.filter(({ page, technical }) => !technical || technicalMode || page === current);
}
