import { Badge } from "@/controls";
import { useT } from "@/i18n";
import { useLive } from "@/state/live";
import { statusLabel, statusTone } from "./statusText";

export function StatusBadge() {
  const t = useT();
  const tone = useLive("status", statusTone);
  const label = useLive("status", (status) => statusLabel(t, status));
  return (
    <Badge tone={tone} dot>
      {label}
    </Badge>
  );
}
