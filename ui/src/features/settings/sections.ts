import type { ComponentType } from "react";
import { currentBridge } from "@/bridge/bridge";
import { ConnectionPanel } from "@/features/connection/ConnectionPanel";
import { VoiceSection } from "@/features/voice/VoiceSection";
import type { TextKey } from "@/i18n";
import { isPhone } from "@/platform/device";
import { panesPossible } from "@/platform/panes";
import { AboutSection } from "./AboutSection";
import { AdvancedSection } from "./AdvancedSection";
import { BackupPanel } from "./BackupPanel";
import { DashboardSection } from "./DashboardSection";
import { DerivedSection } from "./DerivedSection";
import { DisplaySection } from "./DisplaySection";
import { NotificationsSection } from "./NotificationsSection";
import { OverlaySection } from "./OverlaySection";
import { PitWallSection } from "./PitWallSection";
import { RecordingSection } from "./RecordingSection";
import { UnitsSection } from "./UnitsSection";

export interface SettingsSection {
  /** Also the key under which it is remembered as open, and its name for the guided tour. */
  id: string;
  title: TextKey;
  tip?: TextKey;
  Body: ComponentType;
  /** "always": it cannot be closed. */
  open?: boolean | "always";
  hidden?: boolean;
}

export interface SettingsGroup {
  title: TextKey;
  sections: SettingsSection[];
}

/** The settings page, from top to bottom. */
export function settingsGroups(technical: boolean): SettingsGroup[] {
  const groups: SettingsGroup[] = [
    {
      title: "settings.group.start",
      sections: [
        { id: "connection", title: "settings.connection", Body: ConnectionPanel, open: true },
        { id: "units", title: "settings.units", Body: UnitsSection },
        { id: "display", title: "settings.display", Body: DisplaySection },
      ],
    },
    {
      title: "settings.group.race",
      sections: [
        { id: "dashboard", title: "settings.dashboard", Body: DashboardSection },
        { id: "engineer", title: "voice.title", tip: "voice.hint", Body: VoiceSection, open: true },
        {
          id: "overlay",
          title: "overlay.title",
          Body: OverlaySection,
          hidden: isPhone() || currentBridge().kind === "none",
        },
        { id: "pitwall", title: "pitwall.title", Body: PitWallSection, hidden: !panesPossible() },
        {
          id: "notify",
          title: "notify.title",
          tip: currentBridge().native ? "notify.hint" : "notify.webHint",
          Body: NotificationsSection,
        },
      ],
    },
    {
      title: "settings.group.data",
      sections: [
        { id: "recording", title: "settings.recording", Body: RecordingSection },
        {
          id: "derived",
          title: "settings.derived",
          tip: "settings.derivedTip",
          Body: DerivedSection,
          hidden: !technical,
        },
        {
          id: "backup",
          title: "backup.title",
          tip: "backup.description",
          Body: BackupPanel,
          open: "always",
        },
      ],
    },
    {
      title: "settings.group.system",
      sections: [
        { id: "advanced", title: "settings.advanced", Body: AdvancedSection },
        { id: "about", title: "settings.about", Body: AboutSection },
      ],
    },
  ];
  return groups.map(({ title, sections }) => ({
    title,
    sections: sections.filter(({ hidden }) => !hidden),
  }));
}
