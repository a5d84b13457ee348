import { Badge } from "@/controls";
import { useT, type Translate } from "@/i18n";
import { toast } from "@/state/toasts";
import { linkErrorText, pathBadge } from "./linkTexts";

export function PathBadge({ path }: { path: string | null | undefined }) {
  const t = useT();
  const badge = pathBadge(path);
  return (
    badge && (
      <Badge tone={badge.tone} title={badge.tip && t(badge.tip)}>
        {t(badge.label)}
      </Badge>
    )
  );
}

/** Shows a failed link action as an error toast. */
export function showLinkError(error: unknown, t: Translate): void {
  toast(linkErrorText(error, t), "error");
}
