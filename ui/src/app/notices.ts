/** Tells the user what the engine noticed. Only the main window does, so nothing is said twice. */
import { onEvent } from "@/bridge/events";
import type { Notice, SessionNotice } from "@/bridge/notice";
import { switchGame } from "@/dashboard/document/loading";
import { connectionMessage } from "@/features/connection/statusText";
import { currentLanguage, isTextKey, t } from "@/i18n";
import { nativeErrorText } from "@/i18n/nativeErrors";
import { notify } from "@/platform/notifications";
import { setSettings, useSettings } from "@/settings/store";
import { isFollowing } from "@/state/following";
import { driversGame } from "@/state/live";
import { openReport } from "@/state/navigation";
import { toast } from "@/state/toasts";
import { currentGame } from "@/telemetry/currentGame";
import { gameById } from "@/telemetry/games";
import { formatLapTime } from "@/telemetry/times";
import { packetName, trackDisplayName } from "@/telemetry/wording";

const UNNAMED_TRACKS = ["", "Unknown Track", "DEMO Circuit"];

function announceSession(notice: SessionNotice): void {
  switch (notice.kind) {
    case "trackLearned": {
      const name = notice.name ?? "";
      const named = !UNNAMED_TRACKS.includes(name);
      return toast(
        named ? t("toast.trackIdentified", { name }) : t("toast.trackLearned"),
        "success",
      );
    }
    case "trackIdentified": {
      const name = trackDisplayName(notice.name, currentLanguage());
      return notice.probable
        ? toast(t("toast.trackProbable", { name }))
        : toast(t("toast.trackIdentified", { name }), "success");
    }
    case "referenceUpdated": {
      const time = formatLapTime(notice.timeMs);
      if (useSettings.getState().engine.referenceMode === "best") {
        notify("bestLap", t("notify.bestTitle"), time);
      }
      return toast(t("toast.referenceUpdated", { time }));
    }
    case "lapCompleted":
      return toast(
        t("toast.lapCompleted", { n: notice.lap.number, time: formatLapTime(notice.lap.timeMs) }),
      );
  }
}

/**
 * The one good news that comes this way: laps that only memory held are on disk again. A check that
 * found the history sound after all is a warning.
 */
function errorTone(key: string): "success" | "warning" | "error" {
  if (key === "history.heldLapsSaved") {
    return "success";
  }
  return key === "history.damageNotFound" ? "warning" : "error";
}

/** The detail is either the system's own words or, when a game could not be opened, one of our keys. */
function errorMessage(key: string, detail = ""): string {
  const reason = (
    isTextKey(detail) ? connectionMessage(t, detail, currentGame().id) : nativeErrorText(detail)
  ).replace(/\.$/, "");
  return isTextKey(key)
    ? t(key, { detail: reason })
    : t("error.generic", { detail: reason || key });
}

function announce(notice: Notice): void {
  switch (notice.kind) {
    case "connected":
      return toast(t("toast.connected", { game: driversGame().short }), "success");
    case "connectionLost": {
      const game = driversGame().short;
      notify("connectionLost", t("notify.connTitle"), t("notify.connBody", { game }));
      return toast(t("toast.connectionLost", { game }), "warning");
    }
    case "packetDetected":
      return toast(t("toast.packetDetected", { p: packetName(notice.packet) }));
    case "playStationFound":
      if (!isFollowing()) {
        setSettings({ psIp: notice.ip });
        toast(t("toast.psFound", { ip: notice.ip }), "success");
      }
      return;
    case "playStationNotFound":
      return toast(t("toast.psNotFound"), "warning");
    case "gameDetected":
      if (!isFollowing()) {
        switchGame(notice.game).catch(() => undefined);
      }
      return toast(t("toast.gameDetected", { game: gameById(notice.game).name }), "success");
    case "sessionEnded": {
      const { laps, sessionId } = notice;
      notify("sessionEnded", t("notify.reportTitle"), t("notify.reportBody", { laps }));
      return toast(t("report.ready", { laps }), "success", {
        label: t("report.open"),
        run: () => openReport(sessionId),
      });
    }
    case "recordingStarted":
      return toast(t("toast.recordingStarted"));
    case "recordingStopped":
      return toast(t("toast.recordingStopped"), "success");
    case "error":
      return toast(errorMessage(notice.key, notice.detail), errorTone(notice.key));
    case "session":
      return announceSession(notice.notice);
  }
}

export function announceNotices(): () => void {
  const stopNotices = onEvent("notice", announce);
  const stopNotes = onEvent("engineer", ({ note }) => note && toast(note));
  return () => {
    stopNotices();
    stopNotes();
  };
}
