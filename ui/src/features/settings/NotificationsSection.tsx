import { currentBridge } from "@/bridge/bridge";
import { Toggle } from "@/controls";
import { useT } from "@/i18n";
import { notificationPermission } from "@/platform/notifications";
import { NOTIFICATION_KINDS } from "@/settings/document";
import { patchSettings, useSettings } from "@/settings/store";
import { toast } from "@/state/toasts";
import "./NotificationsSection.css";

export function NotificationsSection() {
  const t = useT();
  const { enabled, kinds } = useSettings((settings) => settings.notify);

  async function setEnabled(on: boolean) {
    patchSettings("notify", { enabled: on });
    if (on && currentBridge().native && !(await notificationPermission())) {
      toast(t("notify.denied"), "warning");
    }
  }

  return (
    <>
      <Toggle label={t("notify.enabled")} checked={enabled} onChange={setEnabled} />
      {enabled && (
        <div className="notify-kinds">
          {NOTIFICATION_KINDS.map((kind) => (
            <Toggle
              key={kind}
              label={t(`notify.${kind}`)}
              checked={kinds[kind]}
              onChange={(on) => patchSettings("notify", { kinds: { ...kinds, [kind]: on } })}
            />
          ))}
        </div>
      )}
    </>
  );
}
