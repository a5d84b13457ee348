import { engineCommand } from "@/bridge/bridge";
import { Button, EmptyState, type IconName } from "@/controls";
import { useT } from "@/i18n";
import { useCurrentGame, useLive } from "@/state/live";
import { setPage } from "@/state/navigation";

/** An empty list of sessions, with the buttons that lead to driving one. */
export function NoSessions({ icon, text }: { icon: IconName; text: string }) {
  const t = useT();
  const game = useCurrentGame().id;
  const connected = useLive("status", (status) => (status?.source ?? "none") !== "none");
  return (
    <EmptyState icon={icon} text={text}>
      <Button variant="primary" onClick={() => setPage(connected ? "dashboard" : "settings")}>
        {t(connected ? "laps.openDashboard" : "laps.connectGame")}
      </Button>
      {!connected && (
        <Button
          icon="FlaskConical"
          tip={t("conn.demoTip")}
          onClick={() => engineCommand({ type: "startDemo", game })}
        >
          {t("conn.demo")}
        </Button>
      )}
    </EmptyState>
  );
}
