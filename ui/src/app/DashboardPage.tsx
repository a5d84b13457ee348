import { DashboardViewer } from "@/dashboard/viewer/DashboardViewer";
import { useNavItems } from "./navItems";

export function DashboardPage() {
  return <DashboardViewer pages={useNavItems()} />;
}
