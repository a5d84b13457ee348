import { engineCommand } from "@/bridge/bridge";
import { Button } from "@/controls";
import { useT } from "@/i18n";
import { useLive } from "@/state/live";
import type { DataSource } from "@/telemetry/records";

export function useIsRunning(source: DataSource): boolean {
  return useLive(
    "status",
    (status) => status?.source === source && status.state !== "DISCONNECTED",
  );
}

export function DisconnectButton() {
  const t = useT();
  return (
    <Button icon="Unplug" onClick={() => engineCommand({ type: "disconnect" })}>
      {t("conn.disconnect")}
    </Button>
  );
}
