import { useState } from "react";
import { Icon } from "@/controls";
import { useT } from "@/i18n";
import { useDriversGame, useHasData, useLive } from "@/state/live";
import type { DashboardDocument } from "../document/types";
import "./ViewerNotices.css";

/** Says where the numbers come from when it is not the game itself, or that none are coming. */
export function StatusBanners() {
  const t = useT();
  const hasData = useHasData();
  const source = useLive("status", (status) => status?.source);
  const game = useDriversGame().short;
  if (source === "demo") {
    return <div className="viewer-banner viewer-demo">{t("status.demo")}</div>;
  }
  return (
    <div className="viewer-status" role="status">
      {!hasData && <div className="viewer-banner tone-warn">{t("status.waiting", { game })}</div>}
      {source === "replay" && <div className="viewer-banner tone-info">{t("status.replay")}</div>}
    </div>
  );
}

/** Flashes the screen's name when another screen or document comes up. */
export function ScreenName({ doc, index }: { doc: DashboardDocument; index: number }) {
  const [shown, setShown] = useState({ doc, index, changes: 0, flashing: false });
  if (shown.doc !== doc || shown.index !== index) {
    setShown({ doc, index, changes: shown.changes + 1, flashing: true });
  }
  return (
    shown.flashing && (
      <div
        key={shown.changes}
        className="viewer-screen-name"
        onAnimationEnd={() => setShown({ ...shown, flashing: false })}
      >
        {doc.screens[index]?.name}
      </div>
    )
  );
}

export function RotateHint() {
  return (
    <div className="viewer-rotate">
      <Icon name="Smartphone" size={20} />
      {useT()("viewer.rotate")}
    </div>
  );
}
