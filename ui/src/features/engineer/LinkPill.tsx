import { Icon } from "@/controls";
import { useT } from "@/i18n";
import { setPage } from "@/state/navigation";
import { useRemoteRole } from "./role";
import "./EngineerMessageBanner.css";

/** The link at a glance, in the top bar; it opens the engineer page. */
export function LinkPill() {
  const t = useT();
  const status = useRemoteRole((state) => state.status);
  if (status.role === "off") {
    return null;
  }
  const sharing = status.role === "sharing";
  const connected = !sharing && status.state === "connected";
  const name = sharing ? "" : status.driver || t("remote.driver");
  const text = sharing
    ? t("remote.pill.sharing", { n: status.engineers.length })
    : t(connected ? "remote.pill.following" : "remote.pill.reconnecting", { name });
  const tone = sharing ? "sharing" : connected ? "engineer" : "warning";
  return (
    <button
      type="button"
      className={`remote-pill remote-${tone}`}
      data-testid="remote-pill"
      onClick={() => setPage("engineer")}
    >
      <Icon name={sharing ? "Radio" : "Headset"} size={13} />
      {text}
    </button>
  );
}
