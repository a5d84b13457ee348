/** The work that runs in the background for the life of a window, from before its bridge connects. */
import { startVoicePlayback } from "@/audio/playback";
import { followSourceGame } from "@/dashboard/document/loading";
import { startDocumentSaving } from "@/dashboard/document/saving";
import { watchVersions } from "@/dashboard/editor/versions/watcher";
import { followChosenGame } from "@/features/connection/chosenGame";
import { startLibrarySync } from "@/features/engineer/librarySync";
import { startRemoteLink } from "@/features/engineer/link";
import { followRemoteRole } from "@/features/engineer/role";
import { followMaintenance } from "@/features/maintenance/maintenance";
import { connectBoards } from "@/features/online/account";
import { startRankingLoop } from "@/features/online/rankingLoop";
import { startUpdater } from "@/features/updates/updater";
import { startMaxClient } from "@/features/voice/maxClient";
import { followAppearance } from "@/settings/appearance";
import { startSavingSettings } from "@/settings/saving";
import { followPendingSaves } from "@/state/pendingSaves";
import { announceNotices } from "./notices";
import { registerOverlayShortcuts } from "./overlayShortcuts";
import { followOtherWindows, logUncaughtErrors, rememberLastScreen } from "./windowUpkeep";

type Service = () => unknown;

export const EVERY_WINDOW: readonly Service[] = [
  logUncaughtErrors,
  followAppearance,
  connectBoards,
  followMaintenance,
  followOtherWindows,
  followRemoteRole,
  followPendingSaves,
  startDocumentSaving,
  startSavingSettings,
  rememberLastScreen,
];

// prettier-ignore
export const MAIN_WINDOW: readonly Service[] = [
  announceNotices,
  startVoicePlayback,
  startRemoteLink,
];

/** These start later, once the bridge is connected and the settings are known. */
// prettier-ignore
export const MAIN_WINDOW_WHEN_READY: readonly Service[] = [
  followChosenGame,
  followSourceGame,
  registerOverlayShortcuts,
  startRankingLoop,
  startUpdater,
  watchVersions,
  startMaxClient,
  startLibrarySync,
];
