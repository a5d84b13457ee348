import { buildSettings } from "@/buildSettings";
import { Button, type ButtonVariant } from "@/controls";
import { useT } from "@/i18n";
import { toast } from "@/state/toasts";
import { isSupportLink, openInBrowser } from "./links";

export function SupportButton({ variant }: { variant?: ButtonVariant }) {
  const t = useT();

  function open() {
    const link = buildSettings.supportLink;
    if (isSupportLink(link)) {
      openInBrowser("open_support", link).catch(() => toast(t("support.failed"), "error"));
    } else {
      toast(t("support.soon"));
    }
  }

  return (
    <Button icon="MessageCircle" variant={variant} tip={t("support.hint")} onClick={open}>
      {t("support.label")}
    </Button>
  );
}
