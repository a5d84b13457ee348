import { useState } from "react";
import { classNames } from "@/base/classNames";
import { useSettings } from "@/settings/store";
import { useDriversGame, useTicker } from "@/state/live";
import type { DashboardAlert } from "../document/types";
import { beep } from "./beep";
import { alertMessageFor } from "./defaults";
import { AlertWatch } from "./watch";
import "./AlertOverlay.css";

const CHECK_HZ = 10;

/** A banner for each alert that is raised, over the nearest positioned ancestor. */
export function AlertOverlay({ alerts }: { alerts: readonly DashboardAlert[] }) {
  const units = useSettings((settings) => settings.units);
  const muted = useSettings((settings) => settings.alertsMuted);
  const drivers = useDriversGame();
  const [watch] = useState(() => new AlertWatch());
  const [shown, setShown] = useState<DashboardAlert[]>([]);

  useTicker((nowMs) => {
    const due = watch.check(alerts, units, nowMs);
    if (due.length === shown.length && due.every((alert, index) => alert === shown[index])) {
      return;
    }
    const isNew = ({ id }: DashboardAlert) => !shown.some((alert) => alert.id === id);
    setShown(due);
    if (!muted) {
      due.filter((alert) => alert.sound && isNew(alert)).forEach(({ severity }) => beep(severity));
    }
  }, CHECK_HZ);

  return (
    <div className={classNames("alert-overlay", muted && "muted")} aria-live="assertive">
      {shown.map(({ id, severity, message, name }) => (
        <div key={id} className={`alert-banner ${severity}`}>
          {alertMessageFor(message, drivers) || name}
        </div>
      ))}
    </div>
  );
}
